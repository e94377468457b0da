#include "app/widgets/ToolButton.h"

#include <QPushButton>

QPushButton *MakeToolButton(const QString &aText, const QString &aHint, QWidget *aParent)
{
  auto *button = new QPushButton(aText, aParent);
  button->setToolTip(aHint);
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("MMM")) + 16);
  QFont bold = button->font();
  bold.setBold(true);
  button->setFont(bold);
  return button;
}
