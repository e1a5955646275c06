#pragma once
// A decoration step that records how it is driven and finishes after a set number of frames.

#include "game/decoration/DecorationStep.h"

namespace Tavi::Testing {

class ScriptedStep : public DecorationStep {
public:
    int inits = 0;
    bool lastPreview = false;
    int begins = 0;
    int frames = 0;
    /// Frames of DoFrame until it reports Finished.
    int finishAfter = 1;
    float score = 0;

    void Init(bool preview) override {
        ++inits;
        lastPreview = preview;
    }
    void Begin() override { ++begins; }
    void DoFrame() override {
        if (++frames >= finishAfter)
            SetFinished(true);
    }
    float GetScore() override { return score; }
};

}  // namespace Tavi::Testing
