#pragma once
// The native libraries a browser build links into the program instead of opening them.

namespace Frosting::BuiltInLibraries {

/// Makes them known to Engine::SharedLibrary under the names the game opens them by.
void Register();

}  // namespace Frosting::BuiltInLibraries
