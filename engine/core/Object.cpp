/*
 * Gives each Object a 64-bit id and turns ids back into pointers through one table of slots shared
 * by the whole process. Construction registers the object and destruction releases its slot, so
 * looking up the id of a destroyed object yields null. An id pairs a slot index with a generation
 * that changes on release, which lets slots be reused. The rest turns runtime type information
 * into dotted type names, cached per dynamic type.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {
namespace {

// Slots live in fixed chunks that never move, so a lookup from another thread never sees
// a reallocation; only registration and release take the lock.
constexpr std::size_t CHUNK_SIZE = 4096;
// 4096 chunks of 4096 slots make 16777216 indices; Register aborts when a fresh index would pass
// them.
constexpr std::size_t MAX_CHUNKS = 4096;

struct Slot {
    std::atomic<Object*> object{nullptr};
    std::atomic<std::uint32_t> generation{1};
};

class Registry {
public:
    ObjectId Register(Object* object) {
        std::lock_guard lock(mutex_);
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = next_++;
            const std::size_t chunk = index / CHUNK_SIZE;
            if (chunk >= MAX_CHUNKS)
                std::abort();
            if (!chunks_[chunk])
                chunks_[chunk] = std::make_unique<Slot[]>(CHUNK_SIZE);
        }
        Slot& slot = At(index);
        slot.object.store(object);
        // Generation in the high half, index in the low: the first object gets index 1 and
        // generation 1, so id 0x100000001. After its release the next object to take the slot gets
        // 0x200000001, and the old id no longer matches.
        return (static_cast<ObjectId>(slot.generation.load()) << 32) | index;
    }

    void Release(ObjectId id) {
        std::lock_guard lock(mutex_);
        const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
        Slot& slot = At(index);
        slot.object.store(nullptr);
        slot.generation.fetch_add(1);
        free_.push_back(index);
    }

    Object* Find(ObjectId id) const {
        const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
        const auto generation = static_cast<std::uint32_t>(id >> 32);
        const std::size_t chunk = index / CHUNK_SIZE;
        if (id == 0 || chunk >= MAX_CHUNKS || !chunks_[chunk])
            return nullptr;
        const Slot& slot = chunks_[chunk][index % CHUNK_SIZE];
        if (slot.generation.load() != generation)
            return nullptr;
        return slot.object.load();
    }

private:
    Slot& At(std::uint32_t index) { return chunks_[index / CHUNK_SIZE][index % CHUNK_SIZE]; }

    std::mutex mutex_;
    std::array<std::unique_ptr<Slot[]>, MAX_CHUNKS> chunks_{};
    std::vector<std::uint32_t> free_;
    std::uint32_t next_ = 1;  // index 0 stays unused so that id 0 means "none"
};

// Built on first use, at the latest inside the first Object constructor, so it outlives objects
// with static storage.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// The id exists before derived constructors run and is released after derived destructors have
// run, so IsAlive is true during both.
Object::Object() : id_(TheRegistry().Register(this)) {}
Object::Object(std::string name) : name_(std::move(name)), id_(TheRegistry().Register(this)) {}
Object::~Object() {
    TheRegistry().Release(id_);
}

bool Object::IsAlive(ObjectId id) {
    return TheRegistry().Find(id) != nullptr;
}
Object* Object::Find(ObjectId id) {
    return TheRegistry().Find(id);
}

std::string_view Object::TypeName() const {
    // One demangle per dynamic type, shared by every instance.
    static std::mutex mutex;
    // Each string sits behind its own pointer, so a returned view stays valid when the vector
    // grows.
    static std::vector<std::pair<const std::type_info*, std::unique_ptr<std::string>>> cache;
    const std::type_info& type = typeid(*this);
    std::lock_guard lock(mutex);
    for (auto& [info, name] : cache) {
        if (*info == type)
            return *name;
    }
    cache.emplace_back(&type, std::make_unique<std::string>(DemangledTypeName(type)));
    return *cache.back().second;
}

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence the free deleter; if it fails, the mangled
    // name is used instead.
    std::unique_ptr<char, decltype(&std::free)> raw(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const std::string_view mangled = status == 0 && raw ? raw.get() : type.name();
    std::string name;
    name.reserve(mangled.size());
    for (std::size_t i = 0; i < mangled.size(); ++i) {
        if (mangled[i] == ':' && i + 1 < mangled.size() && mangled[i + 1] == ':') {
            name.push_back('.');
            ++i;
        } else {
            name.push_back(mangled[i]);
        }
    }
    return name;
}

}  // namespace Engine
