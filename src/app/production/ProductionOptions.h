#pragma once
// The option boxes of the production comparison: which ones a frame offers, and how each
// one looks when built (name, caption, initial tick, hint), in their top-to-bottom order.

#include <QString>

#include <array>

enum class TOptionCheckBox { ocb3D, ocbRAZ, ocbCote, ocbNorm, ocbPVGis, ocbPVGisOpt, ocbSimule, ocbCalSol, ocbSoDa };

class TOptCheckBoxSet {
public:
  static TOptCheckBoxSet All();

  bool Contains(TOptionCheckBox aMember) const { return (FBits & Bit(aMember)) != 0; }
  void Include(TOptionCheckBox aMember) { FBits |= Bit(aMember); }
  void Exclude(TOptionCheckBox aMember) { FBits &= ~Bit(aMember); }
  bool operator==(const TOptCheckBoxSet &) const = default;

private:
  static unsigned Bit(TOptionCheckBox aMember) { return 1u << static_cast<unsigned>(aMember); }
  unsigned FBits = 0;
};

struct TOptionBoxLook {
  TOptionCheckBox Member;
  QString Name;
  QString Caption;
  bool Checked;
  QString Hint;  // empty: no hint
};

inline constexpr int kOptionBoxCount = 9;
// In the order the boxes are built, top to bottom.
const std::array<TOptionBoxLook, kOptionBoxCount> &OptionBoxLooks();
