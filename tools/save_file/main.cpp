// save_file read SAVE        prints the record of a save file as JSON
// save_file write SAVE       stores the JSON record read from standard input as a save file
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "game/economy/Profile.h"
#include "game/economy/SaveFile.h"

namespace {

int Read(const std::string& path) {
    const Tavi::SaveFile::Loaded loaded = Tavi::SaveFile::Load(path, Tavi::Profile::PASSPHASE);
    if (!loaded.data) {
        std::cerr << "save_file: " << (loaded.missing ? "no file" : loaded.warning) << '\n';
        return 1;
    }
    std::cout << loaded.data->ToJson() << '\n';
    return 0;
}

int Write(const std::string& path) {
    const std::string text((std::istreambuf_iterator<char>(std::cin)),
                           std::istreambuf_iterator<char>());
    const Tavi::ParsedUserData parsed = Tavi::UserData::FromJson(text);
    if (!parsed.data) {
        std::cerr << "save_file: standard input holds no record\n";
        return 1;
    }
    const std::string warning = Tavi::SaveFile::Store(path, *parsed.data, Tavi::Profile::PASSPHASE);
    if (!warning.empty()) {
        std::cerr << "save_file: " << warning << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view verb = argc == 3 ? argv[1] : "";
    if (verb == "read")
        return Read(argv[2]);
    if (verb == "write")
        return Write(argv[2]);
    std::cerr << "usage: save_file read SAVE | save_file write SAVE < record.json\n";
    return 2;
}
