/*
 * Lets the game look up geometry functions that are linked into the program by name, as it would
 * in a library opened from a file.
 */
#include "app/BuiltInLibraries.h"

#include <cstring>

#include "engine/platform/SharedLibrary.h"
#include "game/geometry/NativeGeometry.h"
#include "native/geometry/GeometryApi.h"

namespace Frosting::BuiltInLibraries {
namespace {

void* GeometrySymbol(const char* symbol) {
    struct Entry {
        const char* name;
        void* function;
    };
    static const Entry entries[] = {
        {"setSpacing", reinterpret_cast<void*>(&setSpacing)},
        {"makePolyline", reinterpret_cast<void*>(&makePolyline)},
        {"getPolyline", reinterpret_cast<void*>(&getPolyline)},
    };
    for (const Entry& entry : entries) {
        if (std::strcmp(entry.name, symbol) == 0)
            return entry.function;
    }
    // A function missing from the table above is reported as not found, so a new one needs an
    // entry there.
    return nullptr;
}

}  // namespace

void Register() {
    Engine::SharedLibrary::RegisterBuiltIn(Tavi::NativeGeometry::kLibraryName, &GeometrySymbol);
}

}  // namespace Frosting::BuiltInLibraries
