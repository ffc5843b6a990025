#include "tq4/mpi_v2/archives.h"

#include "api/guard.h"
#include "api/outputs.h"
#include "archive/archives.h"

using namespace tq4;
using namespace tq4::api;

namespace {

archive::Project projectOf(const char* fileName, unsigned short blockNumber, const char* firstText,
                           const char* secondText, const char* extension) {
  return {hostText(fileName), blockNumber, {hostText(firstText), hostText(secondText), hostText(extension)}};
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
    const std::string_view stem = hostText(fileName);
    std::string found;
    const int result =
        archive::Archiv_SDB32769EmpfangenUndAlsDateiAblegen(connection, stem, found, progress, errorWord(error));
    if (!found.empty()) {
      putText(extension, found);
      putText(fileName + stem.size(), '.' + found);
    }
    return result;
  });
}
