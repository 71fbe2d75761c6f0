#pragma once
// Where the assistant's quick replies lead outside the chat: the budget form
// belongs to the budget feature; the application sets the link at start-up.
// Unset, the "create a budget" reply is not offered.
#include <functional>

class QWidget;

struct AskZelkLinks {
    // Opens the form of a new budget over `context`.
    std::function<void(QWidget* context)> createBudget;

    static AskZelkLinks& current();
};
