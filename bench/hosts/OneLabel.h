#pragma once
// What both hosts of the memory bench do: show one label on the offscreen platform, let it be drawn,
// then print the process's peak resident memory (VmHWM) in MB and leave.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>

namespace molvan::bench {

inline double peakResidentMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

inline int showOneLabel(QApplication& app)
{
    QLabel label(QStringLiteral("Pay with Molvan"));
    label.resize(390, 120);
    label.show();
    QTimer::singleShot(500, &app, &QApplication::quit);
    app.exec();
    std::printf("%.1f\n", peakResidentMB());
    return 0;
}

} // namespace molvan::bench
