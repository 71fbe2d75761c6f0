#pragma once
// What a page, sheet or dialog says about itself before a navigation throws it
// away: whether it holds what the user typed or picked and has not saved (the
// entry forms, the edit page, the wizards and the forms in sheets). The user
// is asked before such a page or sheet is left (LeaveQuestion).
class QWidget;

class UnsavedInput {
  public:
    virtual ~UnsavedInput() = default;
    virtual bool holdsUnsavedInput() const = 0;

    // Whether `page` or a widget inside it holds unsaved input.
    static bool heldIn(const QWidget* page);
};
