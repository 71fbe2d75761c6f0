#pragma once
// What a page says about itself before the frame's navigation throws it away:
// whether it holds what the user typed or picked and has not saved (the entry
// forms, the edit page). The frame asks the user before it leaves such a page.
class QWidget;

class UnsavedInput {
  public:
    virtual ~UnsavedInput() = default;
    virtual bool holdsUnsavedInput() const = 0;

    // Whether `page` or a widget inside it holds unsaved input.
    static bool heldIn(const QWidget* page);
};
