/*
 * Gives the UI widgets their behaviour: graphics say what to draw, and interactive widgets turn
 * pointer, selection and keyboard input into value changes, tints and listener calls. Selectable
 * holds the press, hover and selection flags and fades the target graphic's tint; the lifecycle
 * overrides of Slider, Toggle and InputField call its versions along with their own work. Value
 * setters funnel into one path per widget (Set or Assign), which drops an unchanged value, stores
 * the new one, refreshes the visuals and then raises listeners. Slider and InputField bring their
 * loaded value within their rules in OnEnable, without raising listeners.
 */
#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace platform {

namespace {

GameObject* ParentGameObject(const GameObject* o) {
  Transform* p = o->transform()->parent();
  return p ? p->gameObject() : nullptr;
}

// One UTF-8 code point from `s` at `i`; a broken byte reads as itself so nothing loops forever.
char32_t NextCodePoint(std::string_view s, size_t& i, std::string_view* bytes) {
  // The caller must keep `i` below s.size(), since this byte is read unchecked.
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length; a stray continuation byte matches none of the
  // patterns and counts as one byte.
  size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  // A sequence cut off by the end of the string takes only the bytes that remain.
  len = std::min(len, s.size() - i);
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) | 0x29 =
  // 0xE9.
  for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  *bytes = s.substr(i, len);
  i += len;
  return cp;
}

// Counts the bytes that are not UTF-8 continuation bytes, so "é" (two bytes) counts as one.
size_t CodePointCount(std::string_view s) {
  return static_cast<size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Drops the trailing continuation bytes, then the byte before them, so a backspace removes a whole
// character and not half of one. An empty string stays empty.
void EraseLastCodePoint(std::string& s) {
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
  if (!s.empty()) s.pop_back();
}

}  // namespace

Color Multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// --- Graphic, Image, Text --------------------------------------------------------------------------

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

// Starts at the graphic's own object and stops at the first canvas found, which may be a nested
// one, unlike RectTransform::canvas, which gives the root.
Canvas* Graphic::canvas() const {
  for (const GameObject* o = gameObject(); o; o = ParentGameObject(o))
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

void Graphic::Awake() {
  ui::EnsureRectTransform(gameObject());
}

// Accepts null (no sprite), a string (the texture path alone) or an object of sprite fields. An
// empty result means success; on an error `v` keeps its old value, because it is assigned only
// once the new sprite has been read.
std::string FieldCodec<std::shared_ptr<Sprite>>::Read(const Json& j, std::shared_ptr<Sprite>& v,
                                                      ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  auto sprite = std::make_shared<Sprite>();
  if (j.is_string()) {
    sprite->texture = j.get<std::string>();
  } else if (j.is_object()) {
    if (auto why = FieldCodec<Sprite>::Read(j, *sprite, ctx); !why.empty()) return why;
  } else {
    return "expected a texture path or an object of sprite fields, got " + JsonKind(j);
  }
  v = std::move(sprite);
  return {};
}

Json FieldCodec<std::shared_ptr<Sprite>>::Write(const std::shared_ptr<Sprite>& v, WriteContext& ctx) {
  if (!v) return nullptr;
  // A sprite with default rect and border is written in the short string form, which Read takes
  // back as the texture path.
  if (v->rect == Rect{} && v->border == Vec4(0, 0, 0, 0)) return v->texture;
  return FieldCodec<Sprite>::Write(*v, ctx);
}

// Shrinks `rect` to the source's aspect ratio and never enlarges it. A 50x50 source in a 200x100
// rect gives a width of 100, and with pivot.x 0.5 the spare 100 units move x by 50, centring the
// image.
Rect Image::DrawRect(const Rect& rect, Vec2 texture_size) const {
  if (!preserveAspect || rect.width <= 0 || rect.height <= 0) return rect;
  Vec2 source = texture_size;
  // A sprite that covers only part of its texture keeps that part's aspect, not the whole
  // texture's.
  if (sprite && sprite->rect.width > 0 && sprite->rect.height > 0) source = sprite->rect.size();
  // Without a usable source size there is no aspect to keep, and the division below needs a
  // non-zero height.
  if (source.x <= 0 || source.y <= 0) return rect;
  const float aspect = source.x / source.y;
  const Vec2 pivot = rectTransform() ? rectTransform()->pivot : Vec2(0.5f, 0.5f);
  Rect out = rect;
  if (rect.width / rect.height > aspect) {
    out.width = rect.height * aspect;
    out.x += (rect.width - out.width) * pivot.x;
  } else {
    out.height = rect.width / aspect;
    out.y += (rect.height - out.height) * pivot.y;
  }
  return out;
}

std::span<const EnumEntry<TextAnchor>> EnumTable(TextAnchor) {
  static constexpr EnumEntry<TextAnchor> kTable[] = {
      {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"}};
  return kTable;
}

// Plain text gives one run, or none when empty, while rich text is split by its tags. The
// component's bold flag only adds bold: when it is off, the runs keep what the parser set.
std::vector<TextRun> Text::Runs() const {
  std::vector<TextRun> runs;
  if (richText)
    runs = ui::ParseRichText(text, drawColor());
  else if (!text.empty())
    runs.push_back(TextRun{text, drawColor()});
  if (bold)
    for (TextRun& r : runs) r.bold = true;
  return runs;
}

// --- Selectable ------------------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
  return interactable && ui::GroupStateOf(gameObject()).interactable;
}

// The order of the tests is the priority: a locked widget shows Disabled even while pressed, and a
// selected one shows Selected even under the pointer.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointer_down_) return SelectionState::Pressed;
  if (has_selection_) return SelectionState::Selected;
  if (pointer_inside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  if (Engine* e = engine())
    if (auto* events = e->FindSystem<EventSystem>()) events->SetSelectedGameObject(gameObject());
}

Color Selectable::TintFor(SelectionState state) const {
  Color c = colors.normalColor;
  switch (state) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  const float m = colors.colorMultiplier;
  // Channels are capped at 1 after the multiplier: with a multiplier of 2, 0.3 becomes 0.6 and 0.8
  // becomes 1.
  return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

// Moves the target graphic's tint towards the colour of the current state, at once or by starting
// a fade that Update then carries on.
void Selectable::UpdateTransition(bool instant) {
  Graphic* g = targetGraphic.Get();
  if (transition != Transition::ColorTint || !g) return;
  const Color target = TintFor(currentSelectionState());
  if (instant || colors.fadeDuration <= 0) {
    // Start and end are set as well, so the next non-instant call compares against the colour
    // really shown.
    g->tint = tint_from_ = tint_to_ = target;
    fade_length_ = 0;
    return;
  }
  // Update calls this each time, so without this test a running fade would restart over and over
  // and never finish.
  if (target == tint_to_) return;
  // Starting from the tint on screen lets a fade that is interrupted halfway turn to its new
  // colour without a jump.
  tint_from_ = g->tint;
  tint_to_ = target;
  fade_elapsed_ = 0;
  fade_length_ = colors.fadeDuration;
}

void Selectable::Awake() {
  ui::EnsureRectTransform(gameObject());
  // A graphic assigned beforehand wins; the object's own graphic is only the fallback.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  UpdateTransition(true);
}

void Selectable::OnDisable() {
  // A disabled component gets no pointer or selection events, so a later up, exit or deselect
  // would not clear these flags and the widget would come back looking pressed.
  pointer_inside_ = pointer_down_ = has_selection_ = false;
  UpdateTransition(true);
}

void Selectable::Update() {
  // A canvas group or the interactable flag can change without an event; the state is re-read here.
  UpdateTransition(false);
  Graphic* g = targetGraphic.Get();
  if (fade_length_ <= 0 || !g || !engine()) return;
  // Unscaled time keeps tints fading whatever the game's time scale.
  fade_elapsed_ += engine()->time().unscaledDeltaTime;
  const float t = std::min(1.0f, fade_elapsed_ / fade_length_);
  g->tint = Lerp(tint_from_, tint_to_, t);
  if (t >= 1) fade_length_ = 0;
}

void Selectable::OnPointerDown(const PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  if (IsInteractable()) Select();
  // Recorded even when the widget is locked; currentSelectionState puts Disabled first, so the
  // press does not show until the lock is lifted.
  pointer_down_ = true;
  UpdateTransition(false);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pointer_down_ = false;
  UpdateTransition(false);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  pointer_inside_ = true;
  UpdateTransition(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
  pointer_inside_ = false;
  UpdateTransition(false);
}

void Selectable::OnSelect() {
  has_selection_ = true;
  UpdateTransition(false);
}

void Selectable::OnDeselect() {
  has_selection_ = false;
  UpdateTransition(false);
}

// --- Button ----------------------------------------------------------------------------------------

void Button::OnPointerClick(const PointerEventData& e) {
  if (e.button == PointerButton::Left) Press();
}

void Button::Press() {
  // Press can also be called from code, without the event system's check for enabled components,
  // so the conditions are tested here.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

// --- Slider ----------------------------------------------------------------------------------------

namespace {
bool Horizontal(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

// Puts a value into the slider's range, whichever of minValue and maxValue is larger. NaN and
// infinities become the lower bound, and whole-number sliders round last, so 7.5 in 0..10 becomes
// 8.
float Slider::ClampValue(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  const float next = ClampValue(v);
  // The comparison uses the clamped and rounded value, so dragging within one whole-number step
  // raises nothing.
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(next);
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

float Slider::normalizedValue() const {
  // A range with no length has no meaningful fraction; returning 0 avoids dividing by nearly zero.
  if (std::fabs(maxValue - minValue) < 1e-9f) return 0;
  return InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue + (maxValue - minValue) * Clamp01(n));
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Assigned directly, not through Set, so a loaded value is corrected without calling listeners,
  // and the visuals are refreshed even when it did not change.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

// Shows the value by moving anchors, which are fractions of the parent rect. At 0.25 a LeftToRight
// fill spans 0 to 0.25 and a RightToLeft fill spans 0.75 to 1, while the handle's two anchors meet
// at 0.25 or 0.75.
void Slider::UpdateVisuals() {
  const int axis = Horizontal(direction) ? 0 : 1;
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    auto* image = fill->GetComponent<Image>();
    // A Filled image is cut by its fill amount, so its rect stays as it is.
    if (image && image->type == Image::Type::Filled) {
      image->fillAmount = n;
    } else {
      fill->anchorMin = {0, 0};
      fill->anchorMax = {1, 1};
      if (Reversed(direction))
        fill->anchorMin[axis] = 1 - n;
      else
        fill->anchorMax[axis] = n;
    }
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin = {0, 0};
    handle->anchorMax = {1, 1};
    handle->anchorMin[axis] = handle->anchorMax[axis] = Reversed(direction) ? 1 - n : n;
  }
}

// Sets the value from the pointer's place along the track. On a 200-unit track whose left edge is
// at -100, a local x of 50 gives (50 + 100) / 200 = 0.75, which is 7.5 in a 0..10 range.
void Slider::UpdateDrag(const PointerEventData& e) {
  const RectTransform* track = nullptr;
  // The handle's anchors are fractions of its parent, so measuring in that parent puts the handle
  // under the pointer. The fill's parent comes next, then the slider's own rect.
  if (handleRect) track = handleRect->parentRect();
  if (!track && fillRect) track = fillRect->parentRect();
  if (!track) track = GetComponent<RectTransform>();
  Vec2 local;
  if (!ui::ScreenPointToLocalPointInRectangle(track, e.position, nullptr, local)) return;
  const int axis = Horizontal(direction) ? 0 : 1;
  const Rect r = track->rect();
  const float length = r.size()[axis];
  if (length <= 0) return;
  float t = Clamp01((local[axis] - r.min()[axis]) / length);
  if (Reversed(direction)) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == PointerButton::Left && IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (e.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
  // The press has already set the value, so waiting for the drag threshold would leave the handle
  // behind the pointer at first.
  e.useDragThreshold = false;
}

// --- Toggle and ToggleGroup ------------------------------------------------------------------------

void ToggleGroup::Register(Toggle* toggle) {
  const Handle<Toggle> h = toggle;
  // Registering twice keeps a single entry.
  if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) toggles_.push_back(h);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  // Also drops handles whose toggle no longer exists.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [toggle](const Handle<Toggle>& h) { return !h || h.Get() == toggle; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool send_callback) {
  // Walks a copy, since switching a toggle off may run a listener that registers or unregisters
  // toggles.
  for (const Handle<Toggle>& h : std::vector<Handle<Toggle>>(toggles_))
    if (Toggle* t = h.Get(); t && t != toggle) t->Set(false, send_callback);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(),
                     [](const Handle<Toggle>& h) { return h && h->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Handle<Toggle>& h : toggles_)
    if (h && h->isOn()) on.push_back(h.Get());
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool send_callback) {
  const bool allowed = allowSwitchOff;
  // Without this, the last toggle still on would refuse to go off; see Toggle::Set. The setting is
  // put back after the loop.
  allowSwitchOff = true;
  for (const Handle<Toggle>& h : std::vector<Handle<Toggle>>(toggles_))
    if (Toggle* t = h.Get()) t->Set(false, send_callback);
  allowSwitchOff = allowed;
}

// Settles the starting state: with several on, the one registered first stays on; with none on in
// a group that needs one, the first live toggle is switched on.
void ToggleGroup::Start() {
  const auto on = ActiveToggles();
  if (on.size() > 1) {
    NotifyToggleOn(on.front());
  } else if (on.empty() && !allowSwitchOff) {
    for (const Handle<Toggle>& h : toggles_)
      if (Toggle* t = h.Get()) {
        t->SetIsOn(true);
        break;
      }
  }
}

void Toggle::Set(bool on, bool notify) {
  if (is_on_ == on) return;
  // Stored before the group is asked, so AnyTogglesOn already sees the new state. When A goes on
  // and the group then switches B off, B finds A on and is allowed to go off.
  is_on_ = on;
  ToggleGroup* g = registered_.Get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // In a group that must keep one on, the one that is on cannot be switched off by itself.
    if (is_on_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      // True when this call tried to switch off the last toggle that was on.
      const bool was_on = !is_on_;
      is_on_ = true;
      g->NotifyToggleOn(this, notify);
      // The refused switch-off leaves the state as it was, so there is no visual change and no
      // listener call.
      if (was_on) return;
    }
  }
  ShowCheckmark();
  if (notify) onValueChanged.Invoke(is_on_);
}

void Toggle::ShowCheckmark() {
  if (Graphic* g = graphic.Get()) g->tint.a = is_on_ ? 1.0f : 0.0f;
}

void Toggle::SetGroup(ToggleGroup* group) {
  // group_ is the wanted group and registered_ the one whose list holds this toggle. A disabled
  // toggle only remembers the group; OnEnable joins it.
  group_ = group;
  if (!isActiveAndEnabled()) return;
  if (ToggleGroup* old = registered_.Get()) old->Unregister(this);
  registered_ = group;
  if (group) {
    group->Register(this);
    // A toggle that joins already on takes over, switching the group's others off.
    if (is_on_ && group->isActiveAndEnabled()) group->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  SetGroup(group_.Get());
  ShowCheckmark();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = registered_.Get()) g->Unregister(this);
  // A disabled toggle belongs to no group list, so it does not count as the one that is on; group_
  // is kept for the next enable.
  registered_.Reset();
  Selectable::OnDisable();
}

void Toggle::OnPointerClick(const PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!is_on_);
}

// --- InputField ------------------------------------------------------------------------------------

bool InputField::Accepts(const std::string& so_far, char32_t c) const {
  if (c < 0x20 || c == 0x7F) return false;
  if (characterLimit > 0 && CodePointCount(so_far) >= static_cast<size_t>(characterLimit)) return false;
  switch (contentType) {
    case ContentType::Standard:
      return true;
    case ContentType::Pin:
      return c >= '0' && c <= '9';
    case ContentType::IntegerNumber:
      return (c >= '0' && c <= '9') || (c == '-' && so_far.empty());
  }
  return false;
}

// Tests each character against the text accepted so far, not the raw input: as an IntegerNumber,
// "a-12-3" becomes "-123", since the first minus arrives while the result is still empty.
std::string InputField::Filtered(std::string_view text) const {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    std::string_view bytes;
    const char32_t c = NextCodePoint(text, i, &bytes);
    if (Accepts(out, c)) out.append(bytes);
  }
  return out;
}

void InputField::Assign(std::string text, bool notify) {
  if (text == text_) return;
  text_ = std::move(text);
  ShowText();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view text) {
  Assign(Filtered(text), true);
}
void InputField::SetTextWithoutNotify(std::string_view text) {
  Assign(Filtered(text), false);
}

std::string InputField::DisplayText() const {
  if (contentType == ContentType::Pin) return std::string(CodePointCount(text_), '*');
  return text_;
}

void InputField::ShowText() {
  if (Text* t = textComponent.Get()) {
    t->richText = false;  // what the player types is shown as typed, tags and all
    t->text = DisplayText();
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  // Activating a field already being edited must not replace original_, or cancelling would
  // restore half-typed text.
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  original_ = text_;
}

void InputField::DeactivateInputField() {
  EndEdit(false);
}

void InputField::EndEdit(bool cancel) {
  if (!focused_) return;
  // Cleared before listeners run, so one that disables or deselects the field finds no edit to end
  // and onEndEdit is not raised twice.
  focused_ = false;
  // Restoring the old text raises onValueChanged if it differs, before onEndEdit reports the final
  // text.
  if (cancel) Assign(original_, true);
  onEndEdit.Invoke(text_);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  text_ = Filtered(text_);
  ShowText();
}

void InputField::OnDisable() {
  // Ends a running edit first, so onEndEdit is still raised when a field is hidden in the middle
  // of typing.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // Pressing the field again after Return ended the edit starts a new one.
  if (e.button == PointerButton::Left && hasSelection()) ActivateInputField();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  DeactivateInputField();
  Selectable::OnDeselect();
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  // A canvas group can lock the field during an edit; the edit then ends and keeps what was typed.
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const InputSystem* input = engine() ? engine()->FindSystem<InputSystem>() : nullptr;
  if (!input) return;
  // Escape comes before typed text, so characters from the same frame are dropped along with the
  // edit.
  if (input->GetKeyDown(Key::Escape)) {
    EndEdit(true);
    return;
  }
  const std::string& typed = input->inputString();
  if (typed.empty()) return;
  // Works on a copy, so a frame's typing raises onValueChanged at most once. Typing "ab",
  // backspace and Return after "x" gives "xa" and ends the edit; anything after the Return is
  // ignored.
  std::string next = text_;
  bool submit = false;
  for (size_t i = 0; i < typed.size() && !submit;) {
    std::string_view bytes;
    const char32_t c = NextCodePoint(typed, i, &bytes);
    if (c == '\b')
      EraseLastCodePoint(next);
    else if (c == '\n' || c == '\r')
      submit = true;
    else if (Accepts(next, c))
      next.append(bytes);
  }
  Assign(std::move(next), true);
  // Submitting comes after Assign, so onEndEdit gets the text with this frame's typing in it.
  if (submit) EndEdit(false);
}

}  // namespace platform
