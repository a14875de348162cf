#pragma once
// Test double of FileDialogs: answers with the path the test put in place
// (empty: the user cancelled) and remembers the filter it was asked with.

#include "platform/widgets/file_dialogs.h"

namespace platform {

class ScriptedFileDialogs final : public FileDialogs {
public:
    QString openFileName(QWidget*, const QString& filter) override
    {
        ++openCount;
        return answer(filter);
    }
    QString saveFileName(QWidget*, const QString& filter) override
    {
        ++saveCount;
        return answer(filter);
    }

    QString nextAnswer;
    QString lastFilter;
    int openCount = 0;
    int saveCount = 0;

private:
    QString answer(const QString& filter)
    {
        lastFilter = filter;
        return nextAnswer;
    }
};

} // namespace platform
