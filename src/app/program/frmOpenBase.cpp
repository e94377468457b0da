#include "app/program/frmOpenBase.h"

#include "app/program/ProgramImages.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QSize kClientSize(391, 164);
constexpr int kLogoHeight = 100;
constexpr int kGaugeMaximum = 100;

TFormOpenBase *gFormOpenBase = nullptr;
bool gPausesSkipped = false;

// Paints what is pending without taking the user's clicks and keys: the tables are
// half open, and nothing may act on them yet.
void ProcessPendingPaints()
{
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Forwards to the start-up window and destroys it when the opening is over. Guarded, so
// a window already destroyed (by its owner, or by whoever else held it) is left alone.
class TOpenBaseProgress final : public IOpenBaseProgress {
public:
  explicit TOpenBaseProgress(TFormOpenBase *aForm) : FForm(aForm) {}
  ~TOpenBaseProgress() override { delete FForm.data(); }
  TOpenBaseProgress(const TOpenBaseProgress &) = delete;
  TOpenBaseProgress &operator=(const TOpenBaseProgress &) = delete;

  void SetLogo(const QString &aLogo) override
  {
    if (FForm)
      FForm->SetLogo(aLogo);
  }
  void SetStep(int aStep) override
  {
    if (FForm)
      FForm->SetStep(aStep);
  }
  void SetTiming(int aTiming) override
  {
    if (FForm)
      FForm->SetTiming(aTiming);
  }
  void Show() override
  {
    if (FForm)
      FForm->Show();
  }
  void Progress() override
  {
    if (FForm)
      FForm->Progress();
  }

private:
  QPointer<TFormOpenBase> FForm;
};

}  // namespace

TFormOpenBase::TFormOpenBase(QWidget *aCentreOver)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FCentreOver(aCentreOver)
{
  setFixedSize(kClientSize);
  auto *frameLayout = new QVBoxLayout(this);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  auto *panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("pOpenBase"));
  panel->setStyleSheet(QStringLiteral("#pOpenBase { background-color: white; border: 1px solid #7f7f7f; }"));
  frameLayout->addWidget(panel);

  auto *layout = new QVBoxLayout(panel);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  FImage = new QLabel(panel);
  FImage->setObjectName(QStringLiteral("imLogo"));
  FImage->setFixedHeight(kLogoHeight);
  FImage->setScaledContents(true);
  FImage->setAttribute(Qt::WA_TranslucentBackground);
  layout->addWidget(FImage);

  auto *caption = new QLabel(QStringLiteral("Ouverture des tables de la base ..."), panel);
  QFont italic = caption->font();
  italic.setItalic(true);
  caption->setFont(italic);
  caption->setAlignment(Qt::AlignCenter);
  layout->addWidget(caption);
  layout->addStretch();

  FGauge = new QProgressBar(panel);
  FGauge->setObjectName(QStringLiteral("pbOpenBase"));
  FGauge->setRange(0, kGaugeMaximum);
  FGauge->setValue(0);
  FGauge->setTextVisible(false);
  FGauge->setFixedHeight(14);
  FGauge->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #7f7f7f; background-color: white; }"
                                       "QProgressBar::chunk { background-color: navy; }"));
  layout->addWidget(FGauge);

  SetStep(1);
  SetTiming(500);
}

TFormOpenBase::~TFormOpenBase()
{
  if (gFormOpenBase == this)
    gFormOpenBase = nullptr;
}

void TFormOpenBase::SetLogo(const QString &aLogo)
{
  FLogo = aLogo;
  FImage->setPixmap(LoadLogo(aLogo, QSize(kClientSize.width() - 10, kLogoHeight)));
}

void TFormOpenBase::SetStep(int aStep)
{
  const int step = std::max(aStep, 1);
  if (step == FStep)
    return;
  FStep = step;
  FProgress = kGaugeMaximum / step;
  FGauge->setValue(0);
}

void TFormOpenBase::SetTiming(int aTiming)
{
  FTiming = aTiming;
}

void TFormOpenBase::Show()
{
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (FCentreOver)
    move(FCentreOver->frameGeometry().center() - rect().center());
  else if (screen)
    move(screen->availableGeometry().center() - rect().center());
  show();
  raise();
  ProcessPendingPaints();
}

void TFormOpenBase::Progress()
{
  // The gauge ignores values beyond its end, so more calls than steps stop at full.
  FGauge->setValue(std::min(FGauge->value() + FProgress, kGaugeMaximum));
  ProcessPendingPaints();
  if (!gPausesSkipped && FTiming > 0)
    QThread::msleep(static_cast<unsigned long>(FTiming));
}

int TFormOpenBase::Position() const
{
  return FGauge->value();
}

bool TFormOpenBase::HasLogoPicture() const
{
  return !FImage->pixmap().isNull();
}

void TFormOpenBase::SetPausesSkipped(bool aSkipped)
{
  gPausesSkipped = aSkipped;
}

TFormOpenBase *GetFormOpenBase(QWidget *aCentreOver)
{
  if (!gFormOpenBase)
    gFormOpenBase = new TFormOpenBase(aCentreOver);
  else if (aCentreOver)
    gFormOpenBase->FCentreOver = aCentreOver;
  return gFormOpenBase;
}

std::unique_ptr<IOpenBaseProgress> CreateOpenBaseProgress(QWidget *aMainWindow)
{
  return std::make_unique<TOpenBaseProgress>(GetFormOpenBase(aMainWindow));
}
