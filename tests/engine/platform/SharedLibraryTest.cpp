/*
 * Checks libraries that are linked into the program and opened by name as if they were files. A
 * test registers a lookup function under a name, opens that name, and then resolves symbols
 * through the same calls that a real library would use. Each test registers its own name, so one
 * test's registration does not decide another's result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/platform/SharedLibrary.h"

using Engine::SharedLibrary;

namespace {

int Answer() {
    return 42;
}

// Returning null is how a built-in reports a symbol it does not have.
void* AnswerOnly(const char* symbol) {
    return std::strcmp(symbol, "answer") == 0 ? reinterpret_cast<void*>(&Answer) : nullptr;
}

}  // namespace

TEST(SharedLibraryBuiltIn, OpensByNameWithoutAFile) {
    SharedLibrary::RegisterBuiltIn("frosting-test-builtin", &AnswerOnly);
    // Starts with old text to show that a successful open clears the error.
    std::string error = "left over";
    const SharedLibrary library = SharedLibrary::OpenByName("frosting-test-builtin", error);
    ASSERT_TRUE(library.IsOpen());
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(library.Path(), "built-in:frosting-test-builtin");
    const auto answer = library.Find<int (*)()>("answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library.Find<int (*)()>("question"), nullptr);
}

TEST(SharedLibraryBuiltIn, BindNamesTheMissingSymbolOfABuiltIn) {
    SharedLibrary::RegisterBuiltIn("frosting-test-bind", &AnswerOnly);
    std::string error;
    const SharedLibrary library = SharedLibrary::OpenByName("frosting-test-bind", error);
    int (*answer)() = nullptr;
    int (*question)() = nullptr;
    std::string bindError;
    // Both calls share one error string: the first succeeds and adds nothing, so the final text
    // comes from the second alone.
    library.Bind(answer, "answer", bindError);
    library.Bind(question, "question", bindError);
    EXPECT_NE(answer, nullptr);
    EXPECT_EQ(bindError, "built-in:frosting-test-bind has no question");
}

TEST(SharedLibraryBuiltIn, OtherNamesStillSearchTheFiles) {
    SharedLibrary::RegisterBuiltIn("frosting-test-other", &AnswerOnly);
    std::string error;
    // Nothing registered this name, so the open must fail and give a reason.
    const SharedLibrary library = SharedLibrary::OpenByName("frosting-test-absent", error);
    EXPECT_FALSE(library.IsOpen());
    EXPECT_FALSE(error.empty());
    // An exact file name is always a file, never a built-in.
    EXPECT_FALSE(SharedLibrary::OpenFile("frosting-test-other", error).IsOpen());
}
