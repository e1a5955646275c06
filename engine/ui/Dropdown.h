#pragma once
// A button that opens a list of text options below itself (above when there is no room);
// picking one sets the value, shows it in the caption and closes the list. A touch anywhere
// else closes the list too. The list is built when it opens, in the caption's font.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;
class SceneObject;
class Text;

class Dropdown : public Selectable {
public:
    /// Fires with the new index, only when it changes.
    UIEvent<int> onValueChanged;

    const std::vector<std::string>& Options() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();
    /// The chosen index; 0 for an empty list.
    int Value() const { return value_; }
    /// Clamped to the options.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    Text* CaptionText() const { return captionText_.Get(); }
    void SetCaptionText(Text* caption);
    float ItemHeight() const { return itemHeight_; }
    void SetItemHeight(float height) { itemHeight_ = height > 1.0f ? height : 1.0f; }
    /// The tallest the list grows before it scrolls.
    float ListHeight() const { return listHeight_; }
    void SetListHeight(float height) { listHeight_ = height; }

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    /// The item of an option while the list is open, for tests and bots.
    RectTransform* ItemOf(int index) const;

    bool ListensTo(PointerEvent event) const override;
    void OnPointerClick(PointerEventData& data) override;

    void Start() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    void Set(int index, bool notify);
    void RefreshCaption();
    RectTransform& BuildPanel(RectTransform& root);
    void BuildItem(RectTransform& content, int index);
    void Choose(int index);

    std::vector<std::string> options_;
    int value_ = 0;
    Ref<Text> captionText_;
    float itemHeight_ = 90.0f;
    float listHeight_ = 600.0f;
    Color listColor_ = Color::White();
    Color itemColor_ = Color::White();
    Color selectedColor_ = Color::FromBytes(200, 220, 255);
    Color itemTextColor_ = Color::FromBytes(40, 40, 40);

    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
    std::vector<Ref<RectTransform>> items_;
};

}  // namespace Engine
