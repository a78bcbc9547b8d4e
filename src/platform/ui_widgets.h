#pragma once
// UI widgets: graphics (images, texts) and the selectables built on them (buttons, sliders, toggles,
// text fields). Included by ui.h; game code includes ui.h.
//
// A graphic is drawn as `color * tint * canvas group alpha`. `color` is the designer's; `tint` belongs
// to widget logic (a button's colour transition, a toggle's checkmark), so code that recolours a
// graphic and a button that tints it never overwrite each other.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/ui_events.h"
#include "platform/ui_layout.h"

namespace platform {

Color Multiply(const Color& a, const Color& b);

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  Color tint = Color::White();  // widget logic's; not a designer field

  template <class F>
  static void Reflect(F& f) {
    f.Field("color", &Graphic::color);
    f.Field("raycastTarget", &Graphic::raycastTarget);
  }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;  // the nearest canvas above (or on) this object
  Color drawColor() const { return Multiply(color, tint); }

  void Awake() override;  // gives the object a RectTransform if it has none
};

// A region of a texture. In scene files a sprite is the texture's path, or an object of these fields.
struct Sprite {
  std::string texture;      // path under assets/
  Rect rect;                // pixels of the texture; empty means the whole texture
  Vec4 border{0, 0, 0, 0};  // left, bottom, right, top in pixels: the nine-slice margins for Sliced

  template <class F>
  static void Reflect(F& f) {
    f.Field("texture", &Sprite::texture);
    f.Field("rect", &Sprite::rect);
    f.Field("border", &Sprite::border);
  }
};

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
  static std::string Read(const Json& j, std::shared_ptr<Sprite>& v, ReadContext& ctx);
  static Json Write(const std::shared_ptr<Sprite>& v, WriteContext& ctx);
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  friend std::span<const EnumEntry<Type>> EnumTable(Type) {
    static constexpr EnumEntry<Type> kTable[] = {
        {Type::Simple, "Simple"}, {Type::Sliced, "Sliced"}, {Type::Filled, "Filled"}};
    return kTable;
  }
  friend std::span<const EnumEntry<FillMethod>> EnumTable(FillMethod) {
    static constexpr EnumEntry<FillMethod> kTable[] = {{FillMethod::Horizontal, "Horizontal"},
                                                       {FillMethod::Vertical, "Vertical"},
                                                       {FillMethod::Radial360, "Radial360"}};
    return kTable;
  }

  std::shared_ptr<Sprite> sprite;  // none draws a plain rectangle of the colour
  Type type = Type::Simple;
  float fillAmount = 1;  // Filled: 0..1, read clamped
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom,
                       // 1 right, 2 top, 3 left
  bool fillClockwise = true;
  bool preserveAspect = false;

  template <class F>
  static void Reflect(F& f) {
    Graphic::Reflect(f);
    f.Field("sprite", &Image::sprite);
    f.Field("imageType", &Image::type);  // "type" names the component in scene files
    f.Field("fillAmount", &Image::fillAmount);
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillOrigin", &Image::fillOrigin);
    f.Field("fillClockwise", &Image::fillClockwise);
    f.Field("preserveAspect", &Image::preserveAspect);
  }

  float clampedFillAmount() const { return Clamp01(fillAmount); }
  // Where the sprite goes inside `rect`: the rect itself, or with preserveAspect the largest centred
  // rect of the sprite's aspect (the sprite's rect, else `texture_size`, else no change).
  Rect DrawRect(const Rect& rect, Vec2 texture_size = {0, 0}) const;
};

// clang-format off
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
// clang-format on
std::span<const EnumEntry<TextAnchor>> EnumTable(TextAnchor);

// A stretch of text drawn in one style.
struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  bool italic = false;
  int size = 0;  // 0: the text's own font size
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

class Text : public Graphic {
 public:
  std::string text;
  std::string font;  // path under assets/; empty is the default UI font
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool bold = false;
  float lineSpacing = 1;

  template <class F>
  static void Reflect(F& f) {
    Graphic::Reflect(f);
    f.Field("text", &Text::text);
    f.Field("font", &Text::font);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment);
    f.Field("richText", &Text::richText);
    f.Field("bold", &Text::bold);
    f.Field("lineSpacing", &Text::lineSpacing);
  }

  // What the renderer draws: the rich-text runs (or one run) in drawColor(), bold applied.
  std::vector<TextRun> Runs() const;
};

namespace ui {
// Rich text as the familiar editor's text reads it: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red>
// (and the other named colours), the short <#RRGGBB>, <b>, <i>, <size=N>, each closed by its end tag
// (</color> for the short form), nested. A tag that is malformed, unknown or closes nothing open
// stays as literal text. A colour tag sets the hue and keeps `base`'s alpha as a factor, so fading a
// text fades its coloured words too. Runs in the same style are merged; empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);
// The visible characters only (the tags ParseRichText takes removed).
std::string StripRichText(std::string_view text);
}  // namespace ui

// --- Selectables --------------------------------------------------------------------------------------

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // unscaled seconds

  template <class F>
  static void Reflect(F& f) {
    f.Field("normalColor", &ColorBlock::normalColor);
    f.Field("highlightedColor", &ColorBlock::highlightedColor);
    f.Field("pressedColor", &ColorBlock::pressedColor);
    f.Field("selectedColor", &ColorBlock::selectedColor);
    f.Field("disabledColor", &ColorBlock::disabledColor);
    f.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    f.Field("fadeDuration", &ColorBlock::fadeDuration);
  }
};

// The base of interactive widgets: interactable flag, the state the renderer shows, the colour tint
// of its target graphic, and selection on press.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
  friend std::span<const EnumEntry<Transition>> EnumTable(Transition) {
    static constexpr EnumEntry<Transition> kTable[] = {{Transition::None, "None"},
                                                       {Transition::ColorTint, "ColorTint"}};
    return kTable;
  }

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Handle<Graphic> targetGraphic;  // tinted; the object's own graphic when not set

  template <class F>
  static void Reflect(F& f) {
    f.Field("interactable", &Selectable::interactable);
    f.Field("transition", &Selectable::transition);
    f.Field("colors", &Selectable::colors);
    f.Field("targetGraphic", &Selectable::targetGraphic);
  }

  // Its own flag and every canvas group above it.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return pointer_inside_; }
  bool isPointerDown() const { return pointer_down_; }
  bool hasSelection() const { return has_selection_; }
  void Select();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;  // tint fade

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void UpdateTransition(bool instant);
  Engine* engine() const { return gameObject()->engine(); }

 private:
  Color TintFor(SelectionState state) const;
  bool pointer_inside_ = false;
  bool pointer_down_ = false;
  bool has_selection_ = false;
  Color tint_from_ = Color::White();
  Color tint_to_ = Color::White();
  float fade_elapsed_ = 0;
  float fade_length_ = 0;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  template <class F>
  static void Reflect(F& f) {
    Selectable::Reflect(f);
  }

  void OnPointerClick(const PointerEventData& e) override;
  // Clicks it from code (a keyboard shortcut, a bot): nothing when it is inactive or not interactable.
  void Press();
};

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  friend std::span<const EnumEntry<Direction>> EnumTable(Direction) {
    static constexpr EnumEntry<Direction> kTable[] = {{Direction::LeftToRight, "LeftToRight"},
                                                      {Direction::RightToLeft, "RightToLeft"},
                                                      {Direction::BottomToTop, "BottomToTop"},
                                                      {Direction::TopToBottom, "TopToBottom"}};
    return kTable;
  }

  // The fill stretches from the start to the value; the handle sits at the value. Both are moved by
  // their anchors inside their parents.
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

  template <class F>
  static void Reflect(F& f) {
    Selectable::Reflect(f);
    f.Field("fillRect", &Slider::fillRect);
    f.Field("handleRect", &Slider::handleRect);
    f.Field("direction", &Slider::direction);
    f.Field("minValue", &Slider::minValue);
    f.Field("maxValue", &Slider::maxValue);
    f.Field("wholeNumbers", &Slider::wholeNumbers);
    f.Field("value", &Slider::value_);
  }

  float value() const { return ClampValue(value_); }
  void SetValue(float v);  // clamped (and rounded for whole numbers); raises onValueChanged on change
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnEnable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  // The pointer along the slider's track: the rect its handle (else its fill) moves in, else its own.
  void UpdateDrag(const PointerEventData& e);
  float value_ = 0;
};

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  template <class F>
  static void Reflect(F& f) {
    f.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  }

  void NotifyToggleOn(Toggle* toggle, bool send_callback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool send_callback = true);
  void Start() override;  // turns the first toggle on when none is and switching off is not allowed

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  std::vector<Handle<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Handle<Graphic> graphic;  // the checkmark: shown while on
  UIEvent<bool> onValueChanged;

  template <class F>
  static void Reflect(F& f) {
    Selectable::Reflect(f);
    f.Field("isOn", &Toggle::is_on_);
    f.Field("graphic", &Toggle::graphic);
    f.Field("group", &Toggle::group_);
  }

  bool isOn() const { return is_on_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& e) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowCheckmark();
  bool is_on_ = true;
  Handle<ToggleGroup> group_;
  Handle<ToggleGroup> registered_;
};

// A one-line text field. While it is the selection it takes the frame's typed text from the input
// (Backspace deletes, Return ends the edit, Escape ends it and puts the old text back) and shows its
// text in textComponent, hiding the placeholder while there is any.
class InputField : public Selectable {
 public:
  enum class ContentType { Standard, IntegerNumber, Pin };  // Pin: digits, shown as '*'
  friend std::span<const EnumEntry<ContentType>> EnumTable(ContentType) {
    static constexpr EnumEntry<ContentType> kTable[] = {{ContentType::Standard, "Standard"},
                                                        {ContentType::IntegerNumber, "IntegerNumber"},
                                                        {ContentType::Pin, "Pin"}};
    return kTable;
  }

  int characterLimit = 0;  // code points; 0 is no limit
  ContentType contentType = ContentType::Standard;
  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  template <class F>
  static void Reflect(F& f) {
    Selectable::Reflect(f);
    f.Field("text", &InputField::text_);
    f.Field("characterLimit", &InputField::characterLimit);
    f.Field("contentType", &InputField::contentType);
    f.Field("textComponent", &InputField::textComponent);
    f.Field("placeholder", &InputField::placeholder);
  }

  const std::string& text() const { return text_; }
  // Characters the content type refuses are dropped and the limit applies, as if typed.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  std::string DisplayText() const;
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

 private:
  std::string Filtered(std::string_view text) const;
  bool Accepts(const std::string& so_far, char32_t c) const;
  void Assign(std::string text, bool notify);
  void ShowText();
  void EndEdit(bool cancel);
  std::string text_;
  std::string original_;
  bool focused_ = false;
};

}  // namespace platform
