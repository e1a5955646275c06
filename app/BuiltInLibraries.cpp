#include "app/BuiltInLibraries.h"

namespace Frosting::BuiltInLibraries {

void Register() {
    // The desktop game opens its native libraries from files (engine/platform/SharedLibrary.h).
}

}  // namespace Frosting::BuiltInLibraries
