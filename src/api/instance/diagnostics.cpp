#include "tq4/mpi_v2/diagnostics.h"

#include "api/guard.h"
#include "core/error_texts.h"
#include "core/event_texts.h"
#include "support/language.h"
#include "support/text.h"

using namespace tq4;
using namespace tq4::api;

static_assert(MPI_V2_TEXT_SIZE >= kLanguageTextSize);

bool MPI_V2_TraceFileOeffnen(int id) {
  return withConnection(id, false, [](TMPI_V2Class& connection) { return connection.TraceFileOeffnen(); });
}

bool MPI_V2_TraceFileSchliessen(int id) {
  return withConnection(id, false, [](TMPI_V2Class& connection) {
    connection.trace.close();
    return true;
  });
}

void MPI_V2_MPI_WriteHintInTraceDatei(int id, char* text) {
  service(id, {text}, [&](TMPI_V2Class& connection) {
    connection.trace.Trace_TextSchreiben(TraceDirection::ToPlc, text);
    return 0;
  });
}

void MPI_V2_MPI_GetDLLError(int id, char* text, unsigned short errorWord) {
  service(id, {text}, [&](TMPI_V2Class&) {
    copyText({text, MPI_V2_TEXT_SIZE}, Text_DLLFehlerSprachabhaengig(errorWord));
    return 0;
  });
}

int MPI_V2_MPI_GetEreignisStr(unsigned short eventId, char* text, int allowGeneric) {
  if (text == nullptr) {
    return 0;
  }
  const std::string_view found = Text_EreignisStrHolen(eventId, allowGeneric != 0);
  copyText({text, MPI_V2_TEXT_SIZE}, found);
  return found.empty() ? 0 : 1;
}

void MPI_V2_MPI_SchnittstellenFehlerAnzeigen(short /*errorWord*/) {}
