// The baseline of the library's own cost: a Qt Widgets program and nothing else.
#include "OneLabel.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return molvan::bench::showOneLabel(app);
}
