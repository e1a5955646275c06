#include "game/gameplay/StepControllerLink.h"

#include <memory>

#include "game/framework/WorldPort.h"
#include "game/gameplay/Gameplay.h"
#include "game/tools/piping/PastryBag.h"

namespace Tavi {

void StepControllerLink::Install() {
    WorldPort<StepController>::Register([] { return std::make_unique<StepControllerLink>(); });
}

bool StepControllerLink::Exists() const {
    return Gameplay::Instance() != nullptr;
}

void StepControllerLink::SetOptionHooks(std::function<void(int)> on, std::function<void(int)> off) {
    if (Gameplay* gameplay = Gameplay::Instance()) {
        gameplay->Hooks().OptionOn = std::move(on);
        gameplay->Hooks().OptionOff = std::move(off);
    }
}

void StepControllerLink::ShowAutoOptions(const std::vector<Engine::Color>& colors) {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->ShowAutoOptions(colors);
}

void StepControllerLink::SetCurrentTutorial(int index) {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->SetCurrentTutorial(index);
}

void StepControllerLink::SetupTutorial(bool doubleHand) {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->SetupTutorial(doubleHand);
}

void StepControllerLink::ActiveTutorial() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->ActiveTutorial();
}

void StepControllerLink::HideTutorial() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->HideTutorial();
}

void StepControllerLink::StartCharacterProress(const Engine::Vector3& position, bool show,
                                               float seconds) {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->StartCharacterProress(position, show, seconds);
}

void StepControllerLink::HideCharacterProgress() {
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->HideCharacterProgress();
}

bool StepControllerLink::CharacterReady() const {
    const Gameplay* gameplay = Gameplay::Instance();
    return !gameplay || gameplay->CharacterReady();
}

std::optional<Engine::Color> StepControllerLink::HeldColor() const {
    const Gameplay* gameplay = Gameplay::Instance();
    const PastryBag* held = gameplay ? gameplay->PastryBag() : nullptr;
    return held ? std::optional(held->Color()) : std::nullopt;
}

Engine::Transform* StepControllerLink::Home() const {
    Gameplay* gameplay = Gameplay::Instance();
    return gameplay ? &gameplay->GetTransform() : nullptr;
}

}  // namespace Tavi
