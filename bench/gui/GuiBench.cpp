// Figures of the real main window on the offscreen platform:
//   the two refresh commands (commit, recalculation, redraw, and painting the shown view),
//   against the same chart bare (five series replaced and painted);
//   start-up to the chart's first paint and peak memory, against a minimal Qt Widgets +
//   Qt Charts program with the same five 1440-point series, measured the same way in this run.
#include "BenchTable.h"
#include "SimulatedController.h"
#include "frmLX751Main.h"
#include "ui_frmLX751Main.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <typename F> double MedianMs(int Runs, F&& Once) {
    std::vector<double> ms;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        Once();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return Median(ms);
}

void Paint(QWidget* View, QImage& Image) {
    QPainter p(&Image);
    View->render(&p);
}

struct TProcessRun {
    double Ms = 0;
    double MaxRssMiB = 0;
    double CpuMs = 0;
};

// One start of Program (offscreen), until it exits; wall time and peak resident memory.
TProcessRun RunOnce(const std::string& Program) {
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(Program.c_str(), Program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    TProcessRun r;
    r.Ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    r.MaxRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    auto ms = [](const timeval& tv) {
        return static_cast<double>(tv.tv_sec) * 1e3 + static_cast<double>(tv.tv_usec) / 1e3;
    };
    r.CpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", Program.c_str(), status);
        std::exit(1);
    }
    return r;
}

void RefreshRows() {
    TMainForm form(std::make_unique<TSimulatedController>(TDimmerFaults{}, false));
    form.show();
    QCoreApplication::processEvents();
    Ui::TMainForm& u = form.Form();
    QImage chartImage(u.tcModeChart->size(), QImage::Format_ARGB32_Premultiplied);
    QImage tableImage(u.tcModeChart->size(), QImage::Format_ARGB32_Premultiplied);
    int level = 0;
    // Each run changes a level, so the commit, the build and the redraw do real work.
    const double chart = MedianMs(50, [&] {
        u.nbPeakL1->setValue(50 + (level++ % 40));
        u.actShowProgram->trigger();
        Paint(u.tcModeChart, chartImage);
    });
    const double table = MedianMs(50, [&] {
        u.nbPeakL1->setValue(50 + (level++ % 40));
        u.actShowTable->trigger();
        Paint(u.sgModeTable, tableImage);
    });

    // The bare chart: the same five series replaced in one go and painted, same size.
    auto* c = new QChart();
    auto* x = new QValueAxis();
    x->setRange(0, 1);
    auto* y = new QValueAxis();
    y->setRange(0, 100);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    std::vector<QLineSeries*> series;
    for (int lamp = 0; lamp < 5; ++lamp) {
        auto* s = new QLineSeries(c);
        c->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
        series.push_back(s);
    }
    QChartView bare(c);
    bare.resize(u.tcModeChart->size());
    bare.show();
    QCoreApplication::processEvents();
    QImage bareImage(bare.size(), QImage::Format_ARGB32_Premultiplied);
    int shift = 0;
    const double bareMs = MedianMs(50, [&] {
        ++shift;
        for (int lamp = 0; lamp < 5; ++lamp) {
            QList<QPointF> pts;
            pts.reserve(1440);
            for (int i = 0; i < 1440; ++i)
                pts.append(QPointF(i / 1440.0, ((i + shift) / 60 % 2) * 50 + lamp * 2));
            series[static_cast<size_t>(lamp)]->replace(pts);
        }
        Paint(&bare, bareImage);
    });

    PrintRow("GUI: \"Grafiek verversen\" (commit, recalc, redraw, paint)", Fixed(chart, 2), "ms",
             Fixed(bareMs, 2) + " (bare chart)", Fixed(chart / bareMs, 2), "< 10 ms", chart < 10.0);
    PrintRow("GUI: \"Tabel verversen\" (commit, recalc, redraw, paint)", Fixed(table, 2), "ms",
             Fixed(bareMs, 2) + " (bare chart)", Fixed(table / bareMs, 2), "< 10 ms", table < 10.0);
}

void StartupRows(const std::string& Dir) {
    const std::string app = Dir + "/lx751_gui_startup";
    const std::string base = Dir + "/lx751_gui_baseline";
    RunOnce(app); // warm the file cache for both
    RunOnce(base);
    std::vector<double> appMs, baseMs, appMem, baseMem, appCpu, baseCpu;
    for (int i = 0; i < 21; ++i) {
        // Alternating, so drift on a shared machine hits both alike.
        const TProcessRun a = RunOnce(app);
        const TProcessRun b = RunOnce(base);
        appMs.push_back(a.Ms);
        baseMs.push_back(b.Ms);
        appMem.push_back(a.MaxRssMiB);
        baseMem.push_back(b.MaxRssMiB);
        appCpu.push_back(a.CpuMs);
        baseCpu.push_back(b.CpuMs);
    }
    const double ms = Median(appMs), bms = Median(baseMs), mem = Median(appMem), bmem = Median(baseMem);
    PrintRow("GUI: start-up to the chart's first paint", Fixed(ms, 1), "ms",
             Fixed(bms, 1) + " (minimal Qt Charts program)", Fixed(ms / bms, 2), "ratio <= 1.3",
             ms / bms <= 1.3);
    // CPU time is not stretched by other work on a shared machine; shown for reading the wall time.
    const double cpu = Median(appCpu), bcpu = Median(baseCpu);
    std::printf("ROW GUI: start-up to the chart's first paint, CPU time | %s | ms | %s (minimal Qt Charts "
                "program) | %s | - | -\n",
                Fixed(cpu, 1).c_str(), Fixed(bcpu, 1).c_str(), Fixed(cpu / bcpu, 2).c_str());
    PrintRow("GUI: peak memory", Fixed(mem, 1), "MiB", Fixed(bmem, 1) + " (minimal Qt Charts program)",
             Fixed(mem / bmem, 2), "ratio <= 1.3", mem / bmem <= 1.3);
}

} // namespace

int main(int argc, char** argv) {
    if (const char* p = std::getenv("QT_QPA_PLATFORM"); p == nullptr || *p == '\0')
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    RefreshRows();
    StartupRows(dir);
    return 0;
}
