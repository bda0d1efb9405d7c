// Figures of the real main window on the offscreen platform:
//   the two refresh commands (commit, recalculation, redraw, and painting the shown view),
//   against the same chart bare (five series replaced and painted);
//   the live redraw: from a keystroke in a number box to the chart's repaint;
//   start-up to the chart's first paint and peak memory, against a minimal Qt Widgets +
//   Qt Charts program with the same five 1440-point series, measured the same way in this run.
// The in-process figures are the GUI thread's CPU time, where all this work runs: on a machine
// shared with other work, wall time also counts the time the scheduler gives to others. The wall
// time follows in a row of its own, for reading.
#include "BenchTable.h"
#include "ProgramChart.h"
#include "SimulatedController.h"
#include "frmLX751Main.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QValueAxis>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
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

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Medians of the GUI thread's CPU time and of the wall time.
struct TTimes {
    double Cpu = 0;
    double Wall = 0;
};

class TTimesCollector {
  public:
    void Start() {
        fWall.start();
        fCpu0 = ThreadCpuMs();
    }
    void Stop() {
        fCpu.push_back(ThreadCpuMs() - fCpu0);
        fWalls.push_back(static_cast<double>(fWall.nsecsElapsed()) / 1e6);
    }
    TTimes Medians() const { return {Median(fCpu), Median(fWalls)}; }

  private:
    QElapsedTimer fWall;
    double fCpu0 = 0;
    std::vector<double> fCpu, fWalls;
};

template <typename F> TTimes MedianMs(int Runs, F&& Once) {
    TTimesCollector c;
    for (int i = 0; i < Runs; ++i) {
        c.Start();
        Once();
        c.Stop();
    }
    return c.Medians();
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

// The window's controls the figures use, found by their names as a test finds them.
struct TControls {
    explicit TControls(QWidget* Window)
        : Chart(Window->findChild<TChartView*>(QStringLiteral("tcModeChart"))),
          PeakL1(Window->findChild<QSpinBox*>(QStringLiteral("nbPeakL1"))),
          ShowProgram(Window->findChild<QAction*>(QStringLiteral("actShowProgram"))),
          ShowTable(Window->findChild<QAction*>(QStringLiteral("actShowTable"))) {
        if (Chart == nullptr || PeakL1 == nullptr || ShowProgram == nullptr || ShowTable == nullptr) {
            std::fprintf(stderr, "the main window lacks a control the benchmark uses\n");
            std::exit(1);
        }
    }
    TChartView* Chart;
    QSpinBox* PeakL1;
    QAction* ShowProgram;
    QAction* ShowTable;
};

// The pointer rests on the middle of the chart, so every redraw also updates the readout under it.
void PointAtChart(TChartView* Chart) {
    const QPointF at(Chart->viewport()->width() / 2.0, Chart->viewport()->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, Chart->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(Chart->viewport(), &move);
    if (Chart->ReadoutMinute() < 0) {
        std::fprintf(stderr, "the chart shows no readout under the pointer\n");
        std::exit(1);
    }
}

void RefreshRows() {
    TMainForm form(std::make_unique<TSimulatedController>(TDimmerFaults{}, false));
    form.show();
    QCoreApplication::processEvents();
    const TControls u(&form);
    PointAtChart(u.Chart);
    QImage chartImage(u.Chart->size(), QImage::Format_ARGB32_Premultiplied);
    QImage tableImage(u.Chart->size(), QImage::Format_ARGB32_Premultiplied);
    int level = 0;
    // Each run changes a level, so the commit, the build and the redraw do real work.
    const TTimes chart = MedianMs(50, [&] {
        u.PeakL1->setValue(50 + (level++ % 40));
        u.ShowProgram->trigger();
        Paint(u.Chart, chartImage);
    });
    QTableView* table = nullptr; // made by the first "Tabel verversen"
    const TTimes tableMs = MedianMs(50, [&] {
        u.PeakL1->setValue(50 + (level++ % 40));
        u.ShowTable->trigger();
        if (table == nullptr) table = form.findChild<QTableView*>(QStringLiteral("sgModeTable"));
        Paint(table, tableImage);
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
    bare.resize(u.Chart->size());
    bare.show();
    QCoreApplication::processEvents();
    QImage bareImage(bare.size(), QImage::Format_ARGB32_Premultiplied);
    int shift = 0;
    const TTimes bareMs = MedianMs(50, [&] {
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

    auto row = [&](const std::string& Figure, const TTimes& T) {
        PrintRow(Figure, Fixed(T.Cpu, 2), "ms", Fixed(bareMs.Cpu, 2) + " (bare chart)",
                 Fixed(T.Cpu / bareMs.Cpu, 2), "< 10 ms", T.Cpu < 10.0);
        std::printf("ROW %s, wall time | %s | ms | %s (bare chart) | %s | - | -\n", Figure.c_str(),
                    Fixed(T.Wall, 2).c_str(), Fixed(bareMs.Wall, 2).c_str(),
                    Fixed(T.Wall / bareMs.Wall, 2).c_str());
    };
    row("GUI: \"Grafiek verversen\" (commit, recalc, redraw, paint), readout on", chart);
    row("GUI: \"Tabel verversen\" (commit, recalc, redraw, paint)", tableMs);
}

// Notes that a widget has painted after Armed was set.
class TPaintSeen : public QObject {
  public:
    explicit TPaintSeen(QObject* Watched) : QObject(Watched) { Watched->installEventFilter(this); }
    bool Armed = false;
    bool Seen = false;

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && Armed) Seen = true;
        return QObject::eventFilter(Watched, Event);
    }
};

void LiveRedrawRow() {
    TMainForm form(std::make_unique<TSimulatedController>(TDimmerFaults{}, false));
    form.show();
    QCoreApplication::processEvents();
    const TControls u(&form);
    u.PeakL1->setFocus();
    auto* seen = new TPaintSeen(u.Chart->viewport());
    // Only a paint after the live redraw has replaced the lamps' points counts.
    auto* lamp1 = qobject_cast<QLineSeries*>(u.Chart->chart()->series().at(0));
    QObject::connect(lamp1, &QXYSeries::pointsReplaced, seen, [seen] { seen->Armed = true; });
    auto settle = [](int Ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < Ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    };
    settle(200);
    PointAtChart(u.Chart);
    // A keystroke after a pause longer than the live redraw's interval, as a user's first one, up
    // and down in turn so the schema stays the default one; timed until the chart's viewport has
    // painted the new values.
    TTimesCollector times;
    for (int run = 0; run < 31; ++run) {
        settle(150);
        const Qt::Key key = run % 2 == 0 ? Qt::Key_Up : Qt::Key_Down;
        seen->Armed = seen->Seen = false;
        times.Start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(u.PeakL1, &press);
        QCoreApplication::sendEvent(u.PeakL1, &release);
        while (!seen->Seen)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        times.Stop();
    }
    const TTimes t = times.Medians();
    const char* figure = "GUI: live redraw, keystroke to repainted chart, default schema, readout on";
    PrintRow(figure, Fixed(t.Cpu, 2), "ms", "-", "-", "< 16 ms", t.Cpu < 16.0);
    std::printf("ROW %s, wall time | %s | ms | - | - | - | -\n", figure, Fixed(t.Wall, 2).c_str());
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
             Fixed(bms, 1) + " (minimal Qt Charts program)", Fixed(ms / bms, 2), "ratio <= 1.25",
             ms / bms <= 1.25);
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
    // The window's remembered options (played lines, steps) as a new user has them: settings of
    // this run only, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    if (!settings.isValid()) return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    RefreshRows();
    LiveRedrawRow();
    StartupRows(dir);
    return 0;
}
