#pragma once
// The one base of the program's errors. Its message is French and meant for the user:
// whoever catches it may show Message() as it is.

#include <QString>

#include <stdexcept>

class EQueltaError : public std::runtime_error {
public:
  explicit EQueltaError(const QString &aMessage)
      : std::runtime_error(aMessage.toStdString()), FMessage(aMessage)
  {
  }
  QString Message() const { return FMessage; }

private:
  QString FMessage;
};
