#pragma once
// Where an imported drawing lands in the game: SVG's y runs down and the game's runs up,
// and drawings are made at whatever size the editor's page had.

#include "tools/path_import/ImportedOutline.h"

namespace PathImport {

struct OutlinePlacement {
    /// Game units per drawing unit.
    double scale = 1;
    /// Turn SVG's downward y into the game's upward y.
    bool flipY = true;
    /// Move the centre of the points' bounding box to the origin.
    bool center = false;

    /// False when a placed coordinate no longer fits a double.
    bool Apply(ImportedOutline& outline) const;
};

}  // namespace PathImport
