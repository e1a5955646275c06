/*
 * Wires a component's object references from a test, without a scene file. Ref and List collect
 * targets under field names, then Into runs the component's own Reflect, which calls back into the
 * overrides here. A single reference is looked up by its name; a list is opened with BeginArray,
 * filled one ObjectRef at a time and closed with EndArray. Plain values, assets and nested objects
 * keep what the component already has.
 */
#pragma once
// Fills authored reference fields of a component by name, as a scene file would.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflector.h"

namespace Testing {

class FieldWriter : public Engine::Reflector {
public:
    FieldWriter& Ref(const std::string& name, Engine::Object* target) {
        refs[name] = target;
        return *this;
    }
    FieldWriter& List(const std::string& name, std::vector<Engine::Object*> targets) {
        lists[name] = std::move(targets);
        return *this;
    }
    /// Leaves the named field as it is, as a scene that lacks it would.
    FieldWriter& Drop(const std::string& name) {
        refs.erase(name);
        lists.erase(name);
        return *this;
    }
    void Into(Engine::Component& component) { component.Reflect(*this); }

    bool IsLoading() const override { return true; }
    void Value(std::string_view, bool&) override {}
    void Value(std::string_view, int&) override {}
    void Value(std::string_view, std::uint32_t&) override {}
    void Value(std::string_view, float&) override {}
    void Value(std::string_view, double&) override {}
    void Value(std::string_view, std::string&) override {}
    void Value(std::string_view, Engine::Vector2&) override {}
    void Value(std::string_view, Engine::Vector3&) override {}
    void Value(std::string_view, Engine::Vector4&) override {}
    void Value(std::string_view, Engine::Quaternion&) override {}
    void Value(std::string_view, Engine::Color&) override {}
    void Value(std::string_view, Engine::Rect&) override {}
    void ObjectRef(std::string_view name, Engine::Object*& target,
                   const Engine::RefTarget&) override {
        // While an array is open the name is ignored and targets are handed out in order, so the
        // component may ask for no more elements than BeginArray reported.
        if (list) {
            target = (*list)[element++];
            return;
        }
        // A name registered with null clears the field; an unregistered name leaves it alone.
        if (auto found = refs.find(std::string(name)); found != refs.end())
            target = found->second;
    }
    void AssetRef(std::string_view, std::shared_ptr<Engine::Resource>&,
                  const std::type_info&) override {}
    bool BeginObject(std::string_view) override { return false; }
    void EndObject() override {}
    bool BeginArray(std::string_view name, std::size_t& size) override {
        auto found = lists.find(std::string(name));
        // Refusing the array leaves the field as it was, whereas a registered empty list is
        // accepted with size 0.
        if (found == lists.end())
            return false;
        list = &found->second;
        element = 0;
        size = list->size();
        return true;
    }
    // Without this, the next single reference would be read as another list element.
    void EndArray() override { list = nullptr; }

private:
    std::map<std::string, Engine::Object*> refs;
    std::map<std::string, std::vector<Engine::Object*>> lists;
    const std::vector<Engine::Object*>* list = nullptr;
    std::size_t element = 0;
};

}  // namespace Testing
