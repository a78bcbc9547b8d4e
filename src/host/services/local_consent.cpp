/*
 * Plays a consent SDK on this machine. Update works out whether consent is needed, the two form
 * calls open a panel or report an error, and AnswerForm records the choice. Answers are posted to
 * the service thread for a later frame, so a callback does not run inside the call that took it.
 * Update's job writes status_ and form_available_ on that thread, which is why both are atomic.
 * Until an Update has succeeded, neither form call opens a form.
 */
#include "host/services/local_services.h"
#include "host/services/service_panel.h"
#include "platform/log.h"

namespace platform::local_services {

namespace {
// The settings store keeps what the player chose, as the SDK keeps it on a phone.
constexpr const char* kConsentStatusKey = "consent_status";
constexpr const char* kConsentPersonalisedKey = "consent_personalised_ads";
}  // namespace

LocalConsent::LocalConsent(LocalServices& owner) : owner_(owner) {}

// The atomic is read once, so both comparisons judge the same value even if an Update finishes in
// between.
bool LocalConsent::canRequestAds() const {
  const services::ConsentStatus s = status_;
  return s == services::ConsentStatus::NotRequired || s == services::ConsentStatus::Obtained;
}

void LocalConsent::Update(const services::ConsentRequestParameters& parameters, Answer answer) {
  const bool error = settings.updateError;
  bool eea = settings.inEEA && !settings.off;
  // A debug geography in the request overrides the settings: with inEEA false and a geography of
  // EEA, eea still becomes true.
  if (parameters.debugSettings && parameters.debugSettings->geography != services::DebugGeography::Disabled)
    eea = parameters.debugSettings->geography == services::DebugGeography::EEA;
  // Read here, on the main thread, where the store lives.
  const int stored = owner_.engine().settings().GetInt(kConsentStatusKey, 0);
  owner_.thread().Post(owner_.Due(settings.updateFrames), [this, answer = std::move(answer), error, eea, stored] {
    // A failed update leaves the earlier status and form availability as they were.
    if (error) {
      if (answer) answer(services::FormError{2, "Network error: the consent information could not be updated"});
      return;
    }
    if (!eea)
      status_ = services::ConsentStatus::NotRequired;
    else
      status_ = stored == static_cast<int>(services::ConsentStatus::Obtained) ? services::ConsentStatus::Obtained
                                                                              : services::ConsentStatus::Required;
    // Both fields are set before the answer runs, so the callback already reads the new state.
    form_available_ = eea;
    if (answer) answer(std::nullopt);
  });
}

void LocalConsent::LoadAndShowConsentFormIfRequired(Answer answer) {
  // Unknown also lands here: without a finished Update the call answers with no error and shows
  // nothing.
  if (status_ != services::ConsentStatus::Required) {
    owner_.thread().Post(owner_.Due(1), [answer = std::move(answer)] { if (answer) answer(std::nullopt); });
    return;
  }
  if (settings.formError) {
    owner_.thread().Post(owner_.Due(1), [answer = std::move(answer)] {
      if (answer) answer(services::FormError{5, "The consent form could not be loaded"});
    });
    return;
  }
  OpenForm(std::move(answer));
}

void LocalConsent::ShowPrivacyOptionsForm(Answer answer) {
  // This depends on the region, not on the status, so a player who has already answered can open
  // the form again.
  if (!form_available_) {
    owner_.thread().Post(owner_.Due(1), [answer = std::move(answer)] {
      if (answer) answer(services::FormError{6, "Privacy options are not required here"});
    });
    return;
  }
  OpenForm(std::move(answer));
}

void LocalConsent::OpenForm(Answer answer) {
  // A waiting answer marks a form as open. A second request gets error 7 and the first keeps its
  // callback.
  if (form_answer_) {
    owner_.thread().Post(owner_.Due(1), [answer = std::move(answer)] {
      if (answer) answer(services::FormError{7, "A consent form is already showing"});
    });
    return;
  }
  ++formsShown;
  form_answer_ = std::move(answer);
  // BeginFrame counts autoAnswerFrames from this frame.
  form_opened_frame_ = static_cast<uint64_t>(owner_.engine().time().frameCount);
  Panel panel = MakePanel(owner_.engine(), "Consent form (local stand-in)", "Your privacy",
                          "Sneakout shows adverts when you choose to watch one for a skip.\n"
                          "Agree to adverts chosen for you, or manage your choice for adverts that are not.",
                          {{"Agree", "Agree", [this] { AnswerForm(true); }},
                           {"Manage", "Manage options", [this] { AnswerForm(false); }}});
  form_ = panel.root;
}

bool LocalConsent::AnswerForm(bool agree) {
  if (!form_answer_) return false;
  if (GameObject* form = form_.Get()) owner_.engine().Destroy(form);
  form_.Reset();
  // Either button counts as consent obtained; only the personalised key tells them apart, 1 for
  // Agree and 0 for Manage.
  status_ = services::ConsentStatus::Obtained;
  SettingsStore& store = owner_.engine().settings();
  store.SetInt(kConsentStatusKey, static_cast<int>(services::ConsentStatus::Obtained));
  store.SetInt(kConsentPersonalisedKey, agree ? 1 : 0);
  log::Info(std::string("[Consent] the form was answered: ") + (agree ? "agree" : "manage, adverts not chosen for you"));
  // The exchange empties form_answer_ at once, so a second press returns false and the callback
  // runs a single time.
  owner_.thread().Post(owner_.Due(1), [answer = std::exchange(form_answer_, {})] { if (answer) answer(std::nullopt); });
  return true;
}

void LocalConsent::Reset() {
  status_ = services::ConsentStatus::Unknown;
  form_available_ = false;
  SettingsStore& store = owner_.engine().settings();
  store.DeleteKey(kConsentStatusKey);
  store.DeleteKey(kConsentPersonalisedKey);
}

}  // namespace platform::local_services
