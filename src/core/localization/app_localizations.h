/*
 * Gives each screen text a named getter over a table looked up by key. A getter passes its fixed
 * key to translate(), which adds the language flag and asks zelkText(). The compiler checks the
 * getter's name but not the key inside it: a misspelt key still compiles and shows up on screen as
 * the key itself. The object holds nothing but its language, so it can be made anew cheaply, and
 * it keeps answering in that language after the user has chosen another.
 */
#pragma once
// The texts of one language, with a getter for each text the sign-in,
// onboarding and start-up screens use. A new object comes with each change of
// language (localizationsProvider). Getters named after a key in lower camel
// case; `delete_` and `register_` avoid the C++ keywords.
#include "core/localization/app_language.h"
#include "core/localization/text_tables.h"

class AppLocalizations {
  public:
    // Explicit, so a bare AppLanguage is not silently turned into a set of texts where one is
    // expected.
    explicit AppLocalizations(AppLanguage language) : m_language(language) {}

    AppLanguage language() const { return m_language; }
    // The lookup takes this flag and not the enum, so a third language would need more than a new
    // enum value: it would be answered from the English side.
    bool isFrench() const { return m_language == AppLanguage::french; }
    // The text of `key`, or `key` itself when the table has none.
    QString translate(const QString& key) const { return zelkText(isFrench(), key); }

    // Like the getters below, this looks the text up at each call and returns it by value. Nothing
    // is cached here, so a caller may keep or alter its copy freely.
    QString askMeAnything() const { return translate(QStringLiteral("ask_me_anything")); }
    QString attachmentsAdd() const { return translate(QStringLiteral("attachments_add")); }
    QString attachmentsCameraDenied() const { return translate(QStringLiteral("attachments_camera_denied")); }
    QString attachmentsChoosePdf() const { return translate(QStringLiteral("attachments_choose_pdf")); }
    QString attachmentsChoosePhoto() const { return translate(QStringLiteral("attachments_choose_photo")); }
    QString attachmentsClose() const { return translate(QStringLiteral("attachments_close")); }
    QString attachmentsDeleteError() const { return translate(QStringLiteral("attachments_delete_error")); }
    QString attachmentsDeleteMessage() const
    {
        // The key has to match the table's spelling exactly. With a key the table lacks, the user
        // would read "attachments_delete_message" in place of a sentence.
        return translate(QStringLiteral("attachments_delete_message"));
    }
    QString attachmentsDeleteTitle() const { return translate(QStringLiteral("attachments_delete_title")); }
    QString attachmentsErrorTooLarge() const
    {
        // Takes no size limit as an argument: translate() receives a key and nothing else, so this
        // class inserts no number into the text.
        return translate(QStringLiteral("attachments_error_too_large"));
    }
    QString attachmentsGalleryDenied() const
    {
        return translate(QStringLiteral("attachments_gallery_denied"));
    }
    QString attachmentsHint() const { return translate(QStringLiteral("attachments_hint")); }
    QString attachmentsLoadError() const { return translate(QStringLiteral("attachments_load_error")); }
    QString attachmentsOpenError() const { return translate(QStringLiteral("attachments_open_error")); }
    QString attachmentsOptional() const { return translate(QStringLiteral("attachments_optional")); }
    QString attachmentsPickerError() const { return translate(QStringLiteral("attachments_picker_error")); }
    QString attachmentsRemove() const { return translate(QStringLiteral("attachments_remove")); }
    QString attachmentsSendError() const { return translate(QStringLiteral("attachments_send_error")); }
    QString attachmentsTakePhoto() const { return translate(QStringLiteral("attachments_take_photo")); }
    QString attachmentsTitle() const { return translate(QStringLiteral("attachments_title")); }
    QString attachmentsUploadFailed() const { return translate(QStringLiteral("attachments_upload_failed")); }
    QString avatarUpdatedAction() const { return translate(QStringLiteral("avatar_updated_action")); }
    QString avatarUpdatedMessage() const { return translate(QStringLiteral("avatar_updated_message")); }
    QString avatarUpdatedTitle() const { return translate(QStringLiteral("avatar_updated_title")); }
    // Short general words such as this one have a key of their own. A change to its table entry
    // reaches every caller of the getter, so check the other screens before rewording it for one
    // of them.
    QString back() const { return translate(QStringLiteral("back")); }
    QString cancel() const { return translate(QStringLiteral("cancel")); }
    QString chooseLanguage() const { return translate(QStringLiteral("choose_language")); }
    QString chooseLanguageSubtitle() const { return translate(QStringLiteral("choose_language_subtitle")); }
    QString choosePrimaryObjective() const { return translate(QStringLiteral("choose_primary_objective")); }
    QString completeYourProfile() const { return translate(QStringLiteral("complete_your_profile")); }
    // A separate key from confirm_password below; rewording one leaves the other as it is.
    QString confirmNewPassword() const { return translate(QStringLiteral("confirm_new_password")); }
    QString confirmPassword() const { return translate(QStringLiteral("confirm_password")); }
    QString connectionRequired() const { return translate(QStringLiteral("connection_required")); }
    QString connectionRequiredMessage() const
    {
        return translate(QStringLiteral("connection_required_message"));
    }
    // Named with a suffix because `continue` is a C++ keyword. Unlike `delete_` and `register_`,
    // the suffix is part of the key as well.
    QString continueLabel() const { return translate(QStringLiteral("continue_label")); }
    QString country() const { return translate(QStringLiteral("country")); }
    // The underscore belongs to the C++ name only; the key is plain "delete".
    QString delete_() const { return translate(QStringLiteral("delete")); }
    // Contractions lose their apostrophe in both the getter and the key, as in "didnt" here and
    // "dont" and "whats" further down.
    QString didntReceiveCode() const { return translate(QStringLiteral("didnt_receive_code")); }
    QString done() const { return translate(QStringLiteral("done")); }
    QString dontHaveAccount() const { return translate(QStringLiteral("dont_have_account")); }
    QString editProfile() const { return translate(QStringLiteral("edit_profile")); }
    // Three getters are close in name, with the keys "email", "email_address" and "your_email".
    // They are independent entries, so pick the one whose text fits and do not merge them on the
    // strength of their names.
    QString email() const { return translate(QStringLiteral("email")); }
    QString emailAddress() const { return translate(QStringLiteral("email_address")); }
    QString emailAlreadyRegistered() const { return translate(QStringLiteral("email_already_registered")); }
    QString enterOtpCode() const { return translate(QStringLiteral("enter_otp_code")); }
    QString errorOccurred() const { return translate(QStringLiteral("error_occurred")); }
    QString failedResendOtp() const { return translate(QStringLiteral("failed_resend_otp")); }
    QString failedToSaveSession() const { return translate(QStringLiteral("failed_to_save_session")); }
    QString firstName() const { return translate(QStringLiteral("first_name")); }
    QString firstNameSubtitle() const { return translate(QStringLiteral("first_name_subtitle")); }
    QString forgotPassword() const { return translate(QStringLiteral("forgot_password")); }
    QString getStarted() const { return translate(QStringLiteral("get_started")); }
    QString howDidYouHearAboutUs() const { return translate(QStringLiteral("how_did_you_hear_about_us")); }
    QString imZelkAi() const { return translate(QStringLiteral("im_zelk_ai")); }
    // Keys ending in "_login" are entries of their own. There is no fallback from a longer key to
    // a shorter one: if it were absent, the key would be shown.
    QString invalidCredentialsLogin() const { return translate(QStringLiteral("invalid_credentials_login")); }
    QString invalidEmail() const { return translate(QStringLiteral("invalid_email")); }
    QString invalidOtp() const { return translate(QStringLiteral("invalid_otp")); }
    QString login() const { return translate(QStringLiteral("login")); }
    QString loginUnexpectedError() const { return translate(QStringLiteral("login_unexpected_error")); }
    QString myAiPowers() const { return translate(QStringLiteral("my_ai_powers")); }
    QString name() const { return translate(QStringLiteral("name")); }
    // Distinct from network_error_login just below; the two lookups share nothing but the
    // language.
    QString networkError() const { return translate(QStringLiteral("network_error")); }
    QString networkErrorLogin() const { return translate(QStringLiteral("network_error_login")); }
    QString newPassword() const { return translate(QStringLiteral("new_password")); }
    QString next() const { return translate(QStringLiteral("next")); }
    QString noCodeInClipboard() const { return translate(QStringLiteral("no_code_in_clipboard")); }
    QString notNow() const { return translate(QStringLiteral("not_now")); }
    // Numbered texts have one getter per number, and the digit is set off by an underscore in the
    // key: onboardingDesc1 reads "onboarding_desc_1". A fourth page would need a new getter and a
    // new key for both its description and its title.
    QString onboardingDesc1() const { return translate(QStringLiteral("onboarding_desc_1")); }
    QString onboardingDesc2() const { return translate(QStringLiteral("onboarding_desc_2")); }
    QString onboardingDesc3() const { return translate(QStringLiteral("onboarding_desc_3")); }
    QString onboardingTitle1() const { return translate(QStringLiteral("onboarding_title_1")); }
    QString onboardingTitle2() const { return translate(QStringLiteral("onboarding_title_2")); }
    QString onboardingTitle3() const { return translate(QStringLiteral("onboarding_title_3")); }
    QString otpSent() const { return translate(QStringLiteral("otp_sent")); }
    QString password() const { return translate(QStringLiteral("password")); }
    // The 8 is part of the key's name and is not checked against anything here. If the minimum
    // length changes, the table's text has to be changed by hand.
    QString passwordMin8() const { return translate(QStringLiteral("password_min_8")); }
    QString passwordResetSuccess() const { return translate(QStringLiteral("password_reset_success")); }
    QString passwordsDoNotMatch() const { return translate(QStringLiteral("passwords_do_not_match")); }
    QString pasteCode() const { return translate(QStringLiteral("paste_code")); }
    // Stands outside the alphabetical order that its neighbours follow, so search by name before
    // adding a getter that seems to be missing.
    QString zelkAvailable() const { return translate(QStringLiteral("zelk_available")); }
    QString pleaseEnterEmail() const { return translate(QStringLiteral("please_enter_email")); }
    QString pleaseEnterOtp() const { return translate(QStringLiteral("please_enter_otp")); }
    QString pleaseEnterPassword() const { return translate(QStringLiteral("please_enter_password")); }
    // As with `delete_`, the key carries no underscore: "register".
    QString register_() const { return translate(QStringLiteral("register")); }
    QString rememberThisDevice() const { return translate(QStringLiteral("remember_this_device")); }
    QString resend() const { return translate(QStringLiteral("resend")); }
    QString resetPassword() const { return translate(QStringLiteral("reset_password")); }
    QString retry() const { return translate(QStringLiteral("retry")); }
    QString save() const { return translate(QStringLiteral("save")); }
    QString saveWithoutDesc() const { return translate(QStringLiteral("save_without_desc")); }
    QString saveWithoutThinking() const { return translate(QStringLiteral("save_without_thinking")); }
    QString selectYourState() const { return translate(QStringLiteral("select_your_state")); }
    QString sendResetCode() const { return translate(QStringLiteral("send_reset_code")); }
    QString sendingOtp() const { return translate(QStringLiteral("sending_otp")); }
    QString settings() const { return translate(QStringLiteral("settings")); }
    // The number of digits is fixed in the key's name and is not taken from the code that verifies
    // the input.
    QString sixDigitCode() const { return translate(QStringLiteral("six_digit_code")); }
    QString skip() const { return translate(QStringLiteral("skip")); }
    QString skipStepNextTime() const { return translate(QStringLiteral("skip_step_next_time")); }
    QString state() const { return translate(QStringLiteral("state")); }
    QString stayOnTopBills() const { return translate(QStringLiteral("stay_on_top_bills")); }
    QString stayOnTopDesc() const { return translate(QStringLiteral("stay_on_top_desc")); }
    QString stopImpulseDesc() const { return translate(QStringLiteral("stop_impulse_desc")); }
    QString stopImpulseSpending() const { return translate(QStringLiteral("stop_impulse_spending")); }
    QString updateApp() const { return translate(QStringLiteral("update_app")); }
    QString updateRequired() const { return translate(QStringLiteral("update_required")); }
    QString verify() const { return translate(QStringLiteral("verify")); }
    QString verifyYourEmail() const { return translate(QStringLiteral("verify_your_email")); }
    // The getter cannot be given the address, so a caller that wants to show one has to combine it
    // with this text itself.
    QString weSentCodeTo() const { return translate(QStringLiteral("we_sent_code_to")); }
    QString welcomeBack() const { return translate(QStringLiteral("welcome_back")); }
    // The "_user" keys are separate from "welcome_back", and no user name is passed to the lookup.
    // What comes back is the table's text as it stands.
    QString welcomeBackUser() const { return translate(QStringLiteral("welcome_back_user")); }
    QString welcomeUser() const { return translate(QStringLiteral("welcome_user")); }
    QString whatsYourFirstName() const { return translate(QStringLiteral("whats_your_first_name")); }
    QString whatsYourMainGoal() const { return translate(QStringLiteral("whats_your_main_goal")); }
    QString whereLoginCodeSent() const { return translate(QStringLiteral("where_login_code_sent")); }
    QString yourCountry() const { return translate(QStringLiteral("your_country")); }
    QString yourDataExplained() const { return translate(QStringLiteral("your_data_explained")); }
    QString yourEmail() const { return translate(QStringLiteral("your_email")); }
    QString yourFreeAiCoach() const { return translate(QStringLiteral("your_free_ai_coach")); }

  private:
    // Set by the constructor and changed by no method, so the texts read from one object are all
    // in the same language.
    AppLanguage m_language;
};
