/*
 * Checks that an audio source described in a template gets its clip and settings, and that the
 * sounds listed here load from the resource root. The component types are registered first, since
 * the template refers to them by name. Both tests also demand an empty warning log, so a field or
 * file that is passed over with a warning counts as a failure.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"

using namespace Engine;

namespace {

TEST(AudioTemplateTest, SourcesNameTheirClipByResourcePath) {
    RegisterAudioComponents();
    LogCapture log;
    World world;
    const auto speaker = Template::Parse(R"({
      "name": "Speaker",
      "components": [{"type": "Engine.AudioSource", "fields": {
        "clip": "Audio/success", "volume": 0.5, "pitch": 1.5, "loop": true, "playOnAwake": false}}]
    })",
                                         "Speaker.json");
    SceneObject* object = Instantiate(speaker);
    ASSERT_TRUE(object);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    const auto* source = object->GetComponent<AudioSource>();
    // The template gives only a path; the source must hold the loaded clip itself.
    ASSERT_TRUE(source->Clip());
    EXPECT_EQ(source->Clip()->ResourcePath(), "Audio/success");
    EXPECT_GT(source->Clip()->Length(), 0.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
    EXPECT_TRUE(source->Loop());
    // Sources play on awake by default, so this shows that the false in the template was applied.
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioTemplateTest, EveryShippedSoundLoads) {
    RegisterAudioComponents();
    LogCapture log;
    // The list is written out by hand, so a sound has to be added here to be checked.
    for (const char* key : {"success", "coin_collect", "equip", "choose_award", "music"}) {
        const auto clip = Resources::Load<AudioClip>(std::string("Audio/") + key);
        ASSERT_TRUE(clip) << key;
        // Wide bounds that catch an empty or wrongly measured clip without tying the test to exact
        // lengths.
        EXPECT_GT(clip->Length(), 0.1f) << key;
        EXPECT_LT(clip->Length(), 20.0f) << key;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

}  // namespace
