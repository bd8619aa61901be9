/*
 * Carries out the update in a process of its own: it gets the private work folder, fills the
 * applier's options and runs the applier to its end in the calling thread. RunnerFace is made
 * first, so that even a missing work folder can be reported. The applier reports back through two
 * callbacks into that face, and its result becomes the exit code.
 */
#include "updaterunner.h"

#include "appicon.h"
#include "apppaths.h"
#include "prompts.h"
#include "updateapplier.h"
#include "updatecheck.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace ZQ {

namespace {

// Empty unless a test has set it; runUpdateRunner checks for that, since calling an empty
// std::function throws.
std::function<void(UpdateApplier::Options &)> &testAdjustment()
{
    static std::function<void(UpdateApplier::Options &)> adjust;
    return adjust;
}

// The runner's face: a small window where there is a display, else lines on standard error.
class RunnerFace
{
public:
    RunnerFace()
    {
        const QString platform = QGuiApplication::platformName();
        // Widgets need a QApplication, and on these two platforms nobody would see a window or
        // could close a box. m_window then stays null, which the other methods take as "standard
        // error only".
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())
            || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return;
        m_window = std::make_unique<QDialog>();
        m_window->setWindowTitle(QStringLiteral("Z++ 在线更新"));
        m_window->setWindowIcon(dialogWindowIcon());
        m_window->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        m_window->resize(440, 132);
        auto *layout = new QVBoxLayout(m_window.get());
        m_label = new QLabel(m_window.get());
        m_label->setWordWrap(true);
        layout->addWidget(m_label);
        auto *bar = new QProgressBar(m_window.get());
        // A range from 0 to 0 makes the bar show activity without a percentage, as the callbacks
        // bring only texts.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        layout->addWidget(bar);
        m_window->show();
    }

    void status(const QString &text)
    {
        if (!m_window) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            std::fflush(stderr);
            return;
        }
        m_label->setText(text);
        // No event loop is started here while the applier runs, so without this call the new text
        // would not be painted.
        QCoreApplication::processEvents();
    }

    // On standard error too: a runner started from a terminal leaves its reason there.
    void critical(const QString &text)
    {
        std::fprintf(stderr, "更新：%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        if (m_window)
            showMessage(m_window.get(), QMessageBox::Critical, QStringLiteral("更新"), text);
    }

private:
    std::unique_ptr<QDialog> m_window;
    QLabel *m_label = nullptr;
};

} // namespace

void setUpdateRunnerOptionsForTests(std::function<void(UpdateApplier::Options &options)> adjust)
{
    testAdjustment() = std::move(adjust);
}

int runUpdateRunner(const QString &package, const QString &installDir, const QString &exe)
{
    RunnerFace face;
    QString error;
    const QString workDir = privateTempDir(PrivateDirKind::Update, &error);
    if (workDir.isEmpty()) {
        face.critical(error);
        return 1;
    }
    UpdateApplier::Options options;
    options.package = package;
    options.installDir = installDir;
    options.executable = exe;
    options.workDir = workDir;
    options.runningVersion = runningIdeVersion();
    // Both callbacks hold face by reference, so it has to outlive the run.
    options.status = [&face](const QString &text) { face.status(text); };
    options.failed = [&face](const QString &text) { face.critical(text); };
    // Called after all options are filled, so a test can replace each of them, the callbacks
    // included.
    if (testAdjustment())
        testAdjustment()(options);
    const UpdateApplier::Result result = UpdateApplier(std::move(options)).run();
    // An installation that ended with a message still gives 1; only Installed with an empty
    // message gives 0.
    return result.outcome == UpdateApplier::Outcome::Installed && result.message.isEmpty() ? 0 : 1;
}

} // namespace ZQ
