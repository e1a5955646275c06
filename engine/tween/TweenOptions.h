#pragma once
// Small option types shared by tweens and their helpers.

namespace Engine {

// Values are stable: authored components store them as integers.
enum class LoopType : unsigned char {
    Restart = 0,      // every loop starts again from the start value
    Yoyo = 1,         // back and forth
    Incremental = 2,  // every loop continues from where the previous one ended
};

enum class RotateMode : unsigned char {
    Fast = 0,           // the shortest way to the target rotation
    FastBeyond360 = 1,  // Euler angles interpolated as given, full turns included
    WorldAxisAdd = 2,   // the angles are added about the world (parent) axes
    LocalAxisAdd = 3,   // the angles are added about the object's own axes
};

}  // namespace Engine
