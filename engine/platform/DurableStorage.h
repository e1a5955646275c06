#pragma once
// Where the data folder's files are really kept once written. On the desktop the file system
// itself; in a browser the folder lives in memory and is copied to the page's IndexedDB.

namespace Engine::DurableStorage {

/// After a crash-safe replacement: makes the new content outlive the page or process. Safe
/// from any thread.
void Persist();

}  // namespace Engine::DurableStorage
