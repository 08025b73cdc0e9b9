// SPDX-License-Identifier: GPL-3.0-or-later
// The standard message boxes, titled with the application title, behind a seam that tests and
// robustness runs can answer in advance.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zal::toolkit {

// The title of the program in the task bar and on its message boxes.
QString applicationTitle();

enum class MessageKind { Error, Information };

struct MessageRecord {
    MessageKind kind;
    QString title;
    QString text;
};

// Replaces the modal boxes while set: the interceptor receives each message instead.
using MessageInterceptor = std::function<void(const MessageRecord &)>;
void setMessageInterceptor(MessageInterceptor interceptor);

// `text` with every bidirectional control (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069) written as its code point, "[U+202E]": a text from a file quoted in a box can no more
// turn the rest of the box around, and the physician sees what the file holds.
QString withBidiControlsShown(const QString &text);

// The boxes show their text as plain text, left to right as French reads, with the bidirectional
// controls shown (withBidiControlsShown); the interceptor receives the text as shown.

// The toolkit's standard error box (modal, one "OK" button), titled with the application title.
void errorBox(const QString &text);

// The text of an error box that quotes what the user gave: `message` with its "%1" replaced by
// `quoted`. A quoted text so long that the box would outgrow the screen (a huge paste) is cut to
// its start followed by "…"; a text of ordinary length, up to several hundred characters, is
// quoted whole.
QString boxText(const QString &message, const QString &quoted);

// The standard information box (title, one "OK" button) owned by `parent`.
void informationBox(QWidget *parent, const QString &title, const QString &text);

} // namespace zal::toolkit
