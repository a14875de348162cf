#include "tools/convert/convert_command.h"
#include "tools/standard_output.h"

#include <QByteArrayList>

int main(int argc, char** argv)
{
    vexmoro::guardStandardStreams();
    // No QCoreApplication: the tool needs no event loop, and starting one costs time.
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return static_cast<int>(vexmoro::runConvert(arguments, stdout, stderr));
}
