#pragma once
// A single-line edit for numbers (and, in two modes, free text). It filters keys by
// mode, keeps the value as a float and as an integer, shows the raw value while it has
// the focus and the formatted value otherwise.

#include "app/widgets/MathEditText.h"
#include "platform/QueltaError.h"

#include <QColor>
#include <QLineEdit>

class EMathEdit : public EQueltaError {
public:
  using EQueltaError::EQueltaError;
};

enum class TEditTypes { etInteger, etFloat, etCurrency, etNumString, etString };

class TMathEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TMathEdit(QWidget *aParent = nullptr);

  TEditTypes EditType() const { return FEditType; }
  // Resets the text ("0", "0,00" or empty) and both values to 0.
  void SetEditType(TEditTypes aEditType);

  double ValFloat() const { return FValFloat; }
  void SetValFloat(double aValue);
  // The float truncated toward zero, or 0 when it lies beyond the 32-bit range.
  int ValInt() const { return FValInt; }
  void SetValInt(int aValue) { SetValFloat(aValue); }

  int EditDigit() const { return FEditDigit; }
  void SetEditDigit(int aDigits);
  int EditPrecision() const { return FEditPrecision; }
  void SetEditPrecision(int aPrecision);
  TEditFormat EditFormat() const { return FEditFormat; }
  void SetEditFormat(TEditFormat aFormat);

  // The key that moves the focus to the next control (Enter by default; the keypad's
  // Enter counts as Enter).
  Qt::Key EditKeyByTab() const { return FEditKeyByTab; }
  void SetEditKeyByTab(Qt::Key aKey) { FEditKeyByTab = aKey; }
  // Width while focused; 0 keeps the width.
  int WidthEdit() const { return FWidthEdit; }
  void SetWidthEdit(int aWidth) { FWidthEdit = aWidth; }

  QColor ColorOnEdit() const { return FColorOnEdit; }
  void SetColorOnEdit(const QColor &aColor) { FColorOnEdit = aColor; }
  QColor FontColorEdit() const { return FFontColorEdit; }
  void SetFontColorEdit(const QColor &aColor) { FFontColorEdit = aColor; }
  QColor ColorOnVisu() const { return FColorOnVisu; }
  void SetColorOnVisu(const QColor &aColor);
  QColor FontColorVisu() const { return FFontColorVisu; }
  void SetFontColorVisu(const QColor &aColor);

  bool BeepOnError() const { return FBeepOnError; }
  void SetBeepOnError(bool aBeep) { FBeepOnError = aBeep; }
  // Select all the text when the focus arrives by keyboard or by the program.
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool aAutoSelect) { FAutoSelect = aAutoSelect; }

signals:
  // The text changed and the values follow it (not sent for the control's own changes).
  void Changed();
  // The focus left the control; the formatted text is shown.
  void Exited();

protected:
  void keyPressEvent(QKeyEvent *aEvent) override;
  void focusInEvent(QFocusEvent *aEvent) override;
  void focusOutEvent(QFocusEvent *aEvent) override;
  void contextMenuEvent(QContextMenuEvent *aEvent) override;
  void dropEvent(QDropEvent *aEvent) override;
  void inputMethodEvent(QInputMethodEvent *aEvent) override;

private:
  bool IsNumeric() const;
  bool IsEditKeyByTab(const QKeyEvent &aEvent) const;
  // Steps of the key filter of the numeric and number-text modes.
  void FilterKey(QKeyEvent *aEvent);
  void PassKey(QKeyEvent *aEvent);
  void RefuseKey(QKeyEvent *aEvent);
  // A change made by the user, through any way in: its failures undo it silently.
  template <typename TChange> void UserChange(TChange aChange);

  void OnTextChanged();
  // Reads the text into the values; throws EMathEdit with the text put back.
  void ParseText();
  void SetValues(double aValue);
  // Shows a text of the control's own: not parsed, no notification.
  void SetTextUnparsed(const QString &aText);
  void ShowValue();
  void ApplyColors(const QColor &aBackground, const QColor &aText);
  void Enter();
  void Leave();

  TEditTypes FEditType = TEditTypes::etFloat;
  double FValFloat = 0;
  int FValInt = 0;
  int FEditDigit = 0;
  int FEditPrecision = 15;
  TEditFormat FEditFormat = TEditFormat::ffGeneral;
  Qt::Key FEditKeyByTab = Qt::Key_Return;
  int FWidthEdit = 0;
  QColor FColorOnEdit;
  QColor FFontColorEdit = Qt::red;
  QColor FColorOnVisu;
  QColor FFontColorVisu = Qt::black;
  bool FBeepOnError = false;
  bool FAutoSelect = true;

  QString fTextAtEnter;
  QString fOldText;
  bool fUpdateVal = false;
  bool fTextByKey = false;
  int fMemoWidth = 0;
  // Between focus-in and focus-out; a menu or another window taking the focus for a
  // while does not end the editing.
  bool FEditing = false;
};
