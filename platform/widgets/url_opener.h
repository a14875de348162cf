#pragma once
// Opens a web address in the user's default browser through the desktop's
// own URL handler, never through a command line. Tests record instead.

class QUrl;

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the desktop could not open it.
    virtual bool open(const QUrl& url) = 0;
};

class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};

} // namespace platform
