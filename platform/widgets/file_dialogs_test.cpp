#include "platform/widgets/file_dialogs.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(QtFileFilter, TurnsDescriptionPatternPairsIntoQtEntries)
{
    struct Case { const char* name; const char* filter; const char* expected; };
    const Case cases[] = {
        {"empty lists every file", "", ""},
        {"the Save filter, whose description shows its pattern", "(*.TXT)|*.txt", "(*.TXT)"},
        {"a description naming other patterns", "Text (*.doc)|*.txt", "Text (*.doc) (*.txt)"},
        {"several patterns and entries", "Pictures|*.jpg;*.bmp|All|*.*", "Pictures (*.jpg *.bmp);;All (*.*)"},
        {"a description without pattern is dropped", "Lonely", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtFileFilter(QString::fromUtf8(c.filter)).toStdString(), c.expected) << c.name;
}

} // namespace
} // namespace platform
