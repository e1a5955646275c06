#pragma once
// A unique_ptr deleter that gives an object back through its C library's own function:
// std::unique_ptr<FcPattern, FreeWith<&FcPatternDestroy>>.

namespace Engine {

template <auto Free>
struct FreeWith {
    template <class T>
    void operator()(T* object) const {
        Free(object);
    }
};

}  // namespace Engine
