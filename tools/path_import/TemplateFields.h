#pragma once
// The outline as the "svgPoints" and "svgCommands" fields of a BezierPath in a level
// template.

#include <string>

#include "tools/path_import/ImportedOutline.h"

namespace PathImport {

class TemplateFields {
public:
    /// JSON object text; coordinates rounded to a millionth of a unit.
    static std::string ToJson(const ImportedOutline& outline, int indent = 2);
};

}  // namespace PathImport
