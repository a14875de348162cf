/*
 * Records each show or showCritical call, in call order, as a Shown entry in the public vector
 * shown; the parent widget is dropped, and entries compare member by member.
 */
#pragma once
// Test double of MessageBoxes: keeps every box instead of showing it.

#include "platform/widgets/message_boxes.h"

#include <vector>

namespace platform {

class RecordingMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        QString title;
        QString text;
        // Stays None for show; showCritical sets Critical.
        MessageIcon icon = MessageIcon::None;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void show(QWidget*, const QString& title, const QString& text) override { shown.push_back({title, text}); }
    void showCritical(QWidget*, const QString& title, const QString& text) override
    {
        shown.push_back({title, text, MessageIcon::Critical});
    }

    std::vector<Shown> shown;
};

} // namespace platform
