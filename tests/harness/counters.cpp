#include "harness/counters.h"

#include "core/instances.h"
#include "pdu/counters.h"

namespace tq4::test {

Counters Counters::advancedBy(int exchanges, int answers) const {
  Counters advanced = *this;
  for (int exchange = 0; exchange < exchanges; ++exchange) {
    pdu::S7_FolgenummerSendenWeiter(advanced.request);
    pdu::S7_PDUReferenzWeiter(advanced.reference);
  }
  for (int taken = 0; taken < exchanges + answers; ++taken) {
    pdu::S7_FolgenummerEmpfangenWeiter(advanced.answer);
  }
  return advanced;
}

Counters countersOf(int id) {
  const TMPI_V2Class& connection = *findInstance(id);
  return {connection.FolgenummerSenden, connection.FolgenummerEmpfangen, connection.PDUReferenz};
}

void PrintTo(const Counters& counters, std::ostream* out) {
  *out << std::hex << "request " << counters.request << ", answer " << counters.answer << ", reference "
       << counters.reference << std::dec;
}

}  // namespace tq4::test
