#pragma once
// The end of an unattended run, for whoever watches it: a desktop run has its exit code and
// its state file; a page shows the state dump's JSON text in its element with id "state".

#include <string>

namespace Engine::RunReport {

void Publish(const std::string& stateJson, int exitCode);

}  // namespace Engine::RunReport
