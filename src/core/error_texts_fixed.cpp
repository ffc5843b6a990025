// The German and English texts of the flat API. Hosts compare and log them, so they stay as they are, slips included.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/error_texts.h"
#include "support/text.h"

namespace tq4 {
namespace {

// Which of the smaller tables, those that a host gets when it names a connection, hold the text too.
enum PerConnection : std::uint8_t { kNeither, kGerman, kBoth };

struct Entry {
  ErrorWord code;
  PerConnection perConnection;
  std::string_view german;
  std::string_view english;
};

// clang-format off
constexpr Entry kEntries[] = {
    {503, kGerman, "Befehl/Operation in der CPU nicht erlaubt!", "The operation is not allowed in the PLC!"},
    {504, kBoth, "Die Daten des Angegebenen Bausteins konnten nicht ermittelt werden!",
     "The data of the given block couldn't be determined!"},
    {505, kBoth,
     "Das AG ist während des Statusbetriebs in die Betriebsart STOP übergegangen! Der Statusbetrieb wird gestoppt!",
     "The PLC is switched to STOP state while status mode! The status mode will be stopped!"},
    {508, kBoth, "Speicher konnte nicht allokiert werden!", "Error when allocating memory!"},
    {509, kBoth, "Kommunikationsfehler aufgetreten!", "Communication error has occurred."},
    {510, kBoth, "Übergebene Parameter sind fehlerhaft!", "The submitted parameters are invalid!"},
    {511, kBoth, "Fehler beim Auswerten der Info-Daten!", "Error when evaluating the data!"},
    {512, kBoth, "Fehler beim Öffnen der Schnittstelle!", "Error when open the serial interface (RS232)!"},
    {513, kBoth, "Fehler beim Schliessen der Schnittstelle!", "Error when close the serial interface (RS232)!"},
    {517, kBoth, "Fehler beim Auswerten der erreichbaren Teilnehmer!", "Error when processing \"Accessible nodes\"!"},
    {518, kBoth, "Es ist ein unbekannter Fehler bei der Einleitung aufgetreten!",
     "Unknown error occured when processing the introduction protocoll!"},
    {521, kBoth, "Baustein passt nicht in den angegebenen Buffer!", "The size of the given buffer isn't sufficient!"},
    {544, kNeither, "Fehler beim Auswerten der Daten des NetLink!", "Error when evaluating data from NetLink."},
    {581, kBoth, "Fehler anlegen Win-Socket!", "Error alloc the Win-Socket!"},
    {582, kBoth, "Fehler binden des Win-Socket!", "Error binding the Win-Socket!"},
    {583, kBoth, "Fehler setzen Win-Socket auf non-blocking!", "Error setting the socket to non-blocking!"},
    {584, kBoth, "Fehler bei 'connect' des Win-Socket!", "Error when connecting the Win-Socket!"},
    {585, kBoth, "Fehler bei 'setsockopt' des Win-Socket!", "Error function 'setsockopt'!"},
    {586, kBoth, "Fehler beim Senden über RFC1006!", "Error when sending over RFC1006!"},
    {588, kBoth, "Fehler beim Lesen über RFC1006!", "Error when reading over RFC1006!"},
    {590, kBoth, "Fehler, die Funktion 'Erreichbare Teilnehmer' ist über RFC1006 nicht möglich!",
     "Error,  the function 'accessible nodes' is not possible over RFC1006!"},
    {591, kNeither, "Der Bus ist fehlerhaft!", "The bus is faulty."},
    {599, kNeither, "Fehler beim Lesen von NetLink Pro (Peek)!", "Error when reading from NetLink Pro (Peek)."},
    {600, kBoth, "Baustein im AG nicht vorhanden!", "No such Block in the PLC!"},
    {601, kBoth, "Fehler beim Übersetzen des Passwortes", "Error while compiling the password"},
    {602, kBoth, "Das Passwort ist zu lang (max. 8 Zeichen)", "The password is to long (max. 8 characters)"},
    {603, kGerman, "Fehler beim Auswerten der Status-Variable-Daten!", "Error when evaluating the status-data!"},
    {604, kGerman, "Status-Operand ist nicht vorhanden!", "The Status of the operand is not available in the PLC!"},
    {605, kGerman, "Aktion von Benutzer abgebrochen!", "Action cancelled by user!"},
    {606, kNeither, "Unbekannter Fehler beim Schreiben der Parameter in den NetLinkPro!",
     "Unknown Error when writing the parameters of the NetLinkPro."},
    {607, kNeither, "Fehler beim Schreiben der Parameter in den NetLinkPro: Wrong serial!",
     "Error when writing the parameters of the NetLinkPro: Wrong serial."},
    {608, kNeither, "Fehler beim Schreiben der Parameter in den NetLinkPro: Falsche Länge!",
     "Error when writing the parameters of the NetLinkPro: Wrong length."},
    {609, kNeither, "Fehler beim Schreiben der Parameter in den NetLinkPro: Falsches Passwort!",
     "Error when writing the parameters of the NetLinkPro: Wrong password."},
    {610, kNeither,
     "Die Parametrierzeit ist abgelaufen\nBitte schalten Sie den NetLinkPro für einen Moment spannungslos und probieren Sie es dann erneut.",
     "The permissible time to the parameter setting has passed\nPlease switch the NetLinkPro tensionless for a moment and then try it once more."},
    {611, kNeither, "Fehler beim Schreiben der Parameter in den NetLinkPro: NetLinkPro is busy!",
     "Error when writing the parameters of the NetLinkPro: Error NetLinkPro is busy."},
    {612, kNeither, "", "Error when writing the parameters of the NetLinkPro: Error flash."},
    {613, kNeither, "Fehler beim Schreiben der Parameter in den NetLinkPro (UDP)!",
     "Error when writing the parameters of the NetLinkPro (UDP)."},
    {614, kNeither,
     "Die Busparameter können nicht automatisch ermittelt werden.\nBitte stellen Sie die MPI/DP-Parameter manuell ein.",
     "The bus parameters could not be automatically determined.\nSet the MPI/DP interface manually."},
    {615, kNeither, "Fehler beim Schreiben auf NetLink Pro!", "Error when writing to NetLink Pro."},
    {616, kNeither, "Fehler beim Lesen von NetLink Pro!", "Error when reading from NetLink Pro."},
    {617, kNeither, "Fehler: Zu viele NetLink Pro im Netzwerk vorhanden!",
     "Error: There are too many NetLink Pro in the network!"},
    {706, kBoth, "Fehler: Einer oder mehrere Operanden konnten nicht gesteuert werden!",
     "Error: One or more operands could not be written!"},
    {707, kBoth, "Fehler: Operand ist nicht erlaubt!", "Error: operand is not allowed!"},
    {708, kBoth, "Fehler: Einer oder mehrere Operanden konnten nicht gelesen werden!",
     "One or more operands could not be read!"},
    {709, kBoth, "Fehler: Baustein ist zu gross!", "Error: Block is too big!"},
    {710, kBoth, "Fehler bei WLD-Dateioperation!", "Errors in a WLD-file operation!"},
    {711, kBoth, "Fehler: Baustein ist in WLD-Datei nicht vorhanden!",
     "Error: Block is not available in the WLD file!"},
    {712, kBoth, "Fehler: WLD-Datei ist nicht vorhanden!", "Error: WLD file is not available!"},
    {713, kBoth, "Fehler: Baustein ist in der CPU schon vorhanden!", "Error: Block already exist in the PLC!"},
    {714, kBoth, "Fehler: Detektieren des Bausteins in der CPU ist fehlgeschlagen!",
     "Error while searching a block in the PLC!"},
    {715, kBoth, "Fehler beim Übertragen des Bausteins in die CPU!", "Error while sending a block to the PLC!"},
    {716, kBoth, "Fehler: Datei ist keine korrekte WLD-Datei!", "Error: File is no correct WLD file!"},
    {717, kBoth, "Fehler: Baustein ist in WLD-Datei bereits vorhanden!", "Error: Block already exist in the WLD file!"},
    {718, kBoth, "Fehler: Baustein ist in der CPU nicht vorhanden!", "Error: Block ist not available in the PLC!"},
    {719, kBoth, "Fehler: Anzahl der DBs in der WLD-Datei ist zu hoch!",
     "Error: Count of DB inside the WLD file exceeds the maximum!"},
    {720, kBoth, "Fehler: Steuerwerte sind fehlerhaft!", "Error write: The data are not correct!"},
    {721, kBoth, "Fehler: Max. Anzahl der internen Any-Pointer ist zu hoch!",
     "Error: Number of internal pointer exceeds the maximum!"},
    {722, kBoth, "Fehler beim Übernehmen der Statusinformationen!", "Error while evaluating the status data!"},
    {723, kBoth, "Fehler: Anzahl der gelieferten Bytes ist ungültig!", "Fehler: Number of bytes supplied is invalid!"},
    {724, kBoth, "Fehler: Dienst wird von der CPU nicht unterstützt!",
     "Error: This service will not supported by the PLC!"},
    {725, kBoth, "Fehler: Aktion im RUN-Modus nicht möglich!",
     "Error: This service is not possible if the PLC is in RUN mode!"},
    {726, kBoth, "Fehler: Aktion in dieser Betriebsart nicht möglich!",
     "Error: The PLC has a wrong mode for this service!"},
    {727, kBoth, "Fehler: Falsche Stellung des Betriebsartenschalters oder CPU schon in dieser Betriebsart!",
     "Error: The mode switch is in wrong position or the PLC is already in this mode!"},
    {728, kBoth, "Fehler beim Setzen des S7-1200-Modus!", "Error while setting to S7-1200 mode!"},
    {1002, kBoth, "DB0 ist kein gültiger Baustein!", "DB0 is not allowed!"},
    {1003, kBoth, "Angegebener Bausteintyp ist unbekannt!", "Block-Type is unknown!"},
    {0x4116, kBoth, "Der Partner verweigert die Kommunikation!",
     "The PLC refuses the communication. Please check the MPI-adress!"},
    {0x4235, kBoth, "Ein angeschlossenes AG hat eine zu hohe Teilnehmeradresse!",
     "The mpi adress of one connected PLC is too high!"},
    {0x4265, kBoth, "Die MPI-Adresse des PG ist im Netz schon vergeben!",
     "The MPI address of the MPI-DLL is already allocated in the net!"},
    {0x4D06, kBoth, "Vorübergehender Ressourcenmangel im AG. Wiederholen Sie die Anforderung!",
     "Temporary resource defect in the PLC. Repeat the command!"},
    {0x8304, kBoth, "Meldung von der Baugruppe. Es liegt ein Ressourcen-Engpaß vor!",
     "Message from the module: There is a resource defect!"},
    {0x8402, kBoth, "Aktion kann wegen eines falschen Zustands des AGs nicht durchgeführt werden!",
     "The command can not be executed because of a wrong PLC state!"},
    {0xD011, kBoth, "Der angegebene Baustein ist im AG nicht vorhanden!",
     "The given block isn't available in the PLC!"},
    {0xD032, kBoth, "Die dem AG übergebenen Parameter sind fehlerhaft!", "The transmitted parameters are invalid!"},
    {0xD063, kBoth,
     "Diese Funktion ist derzeit nicht ausführbar, da das erforderliche Betriebsmittel bereits belegt ist!",
     "The token for this command is already occupied."},
    {0xD081, kBoth, "Stellen Sie die für diese Funktion nötige Betriebsart ein!",
     "Please adjust the correct operating mode for this command!"},
    {0xD0A1, kBoth,
     "Aktion wegen eingestellter Schutzstufe nicht möglich! Stellen Sie z.B. den Schlüsselschalter auf RUN-P oder STOP!",
     "The command is not possible because of protection level!\nPut the keyswitch to position \"RUN-P\" or \"STOP!\""},
    {0xD0A5, kBoth,
     "Zweiter Auftrag ist nicht zulässig, da Auftrag zuvor schon eingerichtet wurde. Oder der Auftrag existiert nicht!",
     "Second order isn't permissible since, before, order was already established. Or the order does not exists."},
    {0xD202, kBoth, "Der angegebene Baustein ist auf dem AG nicht zulässig!", "The given block ist not allowed!"},
    {0xD209, kBoth, "Der angesprochene Baustein ist nicht im AG vorhanden!",
     "The given block isn't availably in the PLC!"},
    {0xD20D, kBoth, "Der angegebene SDB ist auf dem AG nicht zulässig!", "The given system data block is not allowed!"},
    {0xD210, kBoth, "Der angegebene Baustein konnte nicht gelöscht werden!", "The given block couldn't be deleted!"},
    {0xD230, kBoth, "Das PG hat einen Baustein übertragen, der nicht den Angaben bei Ladebeginn entspricht!",
     "Das PG hat einen Baustein übertragen, der nicht den Angaben bei Ladebeginn entspricht!"},
    {0xD241, kBoth,
     "Funktion in dieser Schutzstufe nicht erlaubt! Prüfen Sie, ob die Funktion bei der aktuellen Schalterstellung zulässig ist.",
     "These command is not allowed on the current protection level!"},
    {0xD401, kBoth, "Die angeforderten Informationen sind auf dem AG nicht verfügbar!",
     "The requested information isn't availably!"},
};
// clang-format on

// An entry without texts when the code has none, or is in fewer of the smaller tables than asked for.
Entry find(ErrorWord code, PerConnection atLeast) {
  const Entry* entry = std::find_if(std::begin(kEntries), std::end(kEntries),
                                    [&](const Entry& e) { return e.code == code && e.perConnection >= atLeast; });
  return entry == std::end(kEntries) ? Entry{} : *entry;
}

std::string german(ErrorWord code, PerConnection atLeast) {
  const std::string_view text = find(code, atLeast).german;
  return text.empty() ? "Fehlercode unbekannt (" + std::to_string(code) + ")" : toHostText(text);
}

std::string english(ErrorWord code, PerConnection atLeast) {
  const std::string_view text = find(code, atLeast).english;
  return text.empty() ? "Error number is unknown!" : toHostText(text);
}

}  // namespace

std::string Text_DLLFehlerDeutsch(ErrorWord code) { return german(code, kNeither); }
std::string Text_DLLFehlerEnglisch(ErrorWord code) { return english(code, kNeither); }
std::string Text_DLLFehlerDeutsch_Instanz(ErrorWord code) { return german(code, kGerman); }
std::string Text_DLLFehlerEnglisch_Instanz(ErrorWord code) { return english(code, kBoth); }

}  // namespace tq4
