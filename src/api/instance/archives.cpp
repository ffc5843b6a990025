#include "tq4/mpi_v2/archives.h"

#include "api/guard.h"
#include "archive/archives.h"
#include "support/text.h"

using namespace tq4;
using namespace tq4::api;

namespace {

std::string_view textOf(const char* text) { return text != nullptr ? text : ""; }

archive::Project projectOf(const char* fileName, unsigned short blockNumber, const char* firstText,
                           const char* secondText, const char* extension) {
  return {textOf(fileName), blockNumber, {textOf(firstText), textOf(secondText), textOf(extension)}};
}

}  // namespace

short MPI_V2_MPI_ProjektInMMCSenden(int id, char* fileName, unsigned short blockNumber, short* error, char* firstText,
                                    char* secondText, char* extension, TQ4_PROGRESS_CALLBACK progress) {
  return service(id, {error}, [&](TMPI_V2Class& connection) {
    connection.FortschrittsanzeigeCallBack = progress;
    return archive::Archiv_ProjektInMMCSenden(
        connection, projectOf(fileName, blockNumber, firstText, secondText, extension), errorWord(error));
  });
}

short MPI_V2_MPI_DateiInEEPROMSenden(int id, char* fileName, unsigned short blockNumber, unsigned char* additional,
                                     TQ4_ULONG additionalLength, short* error, char* firstText, char* secondText,
                                     char* extension, TQ4_PROGRESS_CALLBACK progress) {
  return service(id, {error}, [&](TMPI_V2Class& connection) -> int {
    connection.FortschrittsanzeigeCallBack = progress;
    if (additional == nullptr && additionalLength != 0) {
      return errors::kBadArgument;
    }
    return archive::Archiv_DateiInEEPROMSenden(connection,
                                               projectOf(fileName, blockNumber, firstText, secondText, extension),
                                               {additional, additionalLength}, errorWord(error));
  });
}

short MPI_V2_MPI_SDB32769EmpfangenUndAlsDateiAblegen(int id, char* fileName, char* extension,
                                                     TQ4_PROGRESS_CALLBACK progress, short* error) {
  return service(id, {extension, error}, [&](TMPI_V2Class& connection) {
    const std::string_view stem = textOf(fileName);
    std::string found;
    const int result =
        archive::Archiv_SDB32769EmpfangenUndAlsDateiAblegen(connection, stem, found, progress, errorWord(error));
    if (!found.empty()) {
      copyText({extension, found.size() + 1}, found);
      copyText({fileName + stem.size(), found.size() + 2}, '.' + found);
    }
    return result;
  });
}
