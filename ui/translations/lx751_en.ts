<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="nl_NL">
<context>
    <name>ErrorText</name>
    <message>
        <source>Onbekende fout</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Rekenfout: een uitkomst past niet in een 32-bits getal (%1)</source>
        <translation>Arithmetic error: a result does not fit in a 32-bit integer (%1)</translation>
    </message>
    <message>
        <source>Bereikfout: een index ligt buiten zijn bereik (%1)</source>
        <translation>Range error: an index is outside its range (%1)</translation>
    </message>
    <message>
        <source>Er is niet genoeg geheugen</source>
        <translation>There is not enough memory</translation>
    </message>
    <message>
        <source>een object</source>
        <translation>an object</translation>
    </message>
    <message>
        <source>een lijst</source>
        <translation>an array</translation>
    </message>
    <message>
        <source>geen waarde</source>
        <translation>no value</translation>
    </message>
    <message>
        <source>%1 is geen gewoon bestand maar een tekenapparaat</source>
        <translation>%1 is not a regular file but a character device</translation>
    </message>
    <message>
        <source>%1 is geen gewoon bestand maar een blokapparaat</source>
        <translation>%1 is not a regular file but a block device</translation>
    </message>
    <message>
        <source>%1 is geen gewoon bestand maar een pipe</source>
        <translation>%1 is not a regular file but a pipe</translation>
    </message>
    <message>
        <source>%1 is geen gewoon bestand maar een socket</source>
        <translation>%1 is not a regular file but a socket</translation>
    </message>
    <message>
        <source>%1 is geen gewoon bestand</source>
        <translation>%1 is not a regular file</translation>
    </message>
    <message>
        <source>de map %1 kan niet worden geopend</source>
        <translation>the folder %1 cannot be opened</translation>
    </message>
    <message>
        <source>er kan geen bestand in de map worden aangemaakt</source>
        <translation>no file can be created in the folder</translation>
    </message>
    <message>
        <source>de rechten kunnen niet worden ingesteld</source>
        <translation>the permissions cannot be set</translation>
    </message>
    <message>
        <source>schrijven mislukt</source>
        <translation>write failed</translation>
    </message>
    <message>
        <source>naar de schijf schrijven mislukt</source>
        <translation>flushing to disk failed</translation>
    </message>
    <message>
        <source>het nieuwe bestand staat op zijn plaats, maar de map naar de schijf schrijven is mislukt</source>
        <translation>the new file is in place, but flushing the folder to disk failed</translation>
    </message>
    <message>
        <source>het kan niet worden gelezen om een kopie van de inhoud te bewaren</source>
        <translation>it cannot be read to keep a copy of its contents</translation>
    </message>
    <message>
        <source>er kan geen kopie ervan in de map worden aangemaakt</source>
        <translation>no copy of it can be created in the folder</translation>
    </message>
    <message>
        <source>de inhoud kan niet worden gekopieerd</source>
        <translation>its contents cannot be copied</translation>
    </message>
    <message>
        <source>de kopie van de inhoud kan niet naar de schijf worden geschreven</source>
        <translation>the copy of its contents cannot be flushed to disk</translation>
    </message>
    <message>
        <source>het bestand is opgeslagen, maar de map naar de schijf schrijven is mislukt</source>
        <translation>the file is saved, but flushing the folder to disk failed</translation>
    </message>
    <message>
        <source>%1 moet een geheel getal zijn, niet %2</source>
        <translation>%1 must be an integer, not %2</translation>
    </message>
    <message>
        <source>%1 moet tekst zijn, niet %2</source>
        <translation>%1 must be text, not %2</translation>
    </message>
    <message>
        <source>%1 moet een aantal graden zijn, niet %2</source>
        <translation>%1 must be a number of degrees, not %2</translation>
    </message>
    <message>
        <source>%1 moet een getal zijn, niet %2</source>
        <translation>%1 must be a number, not %2</translation>
    </message>
    <message>
        <source>%1 is %2: verwacht wordt %3</source>
        <translation>%1 is %2: expected %3</translation>
    </message>
    <message>
        <source>%1 moet een object zijn, niet %2</source>
        <translation>%1 must be an object, not %2</translation>
    </message>
    <message>
        <source>%1 is %2, geen datum JJJJ-MM-DD</source>
        <translation>%1 is %2, not a date YYYY-MM-DD</translation>
    </message>
    <message>
        <source>%1 valt buiten het bereik van een 32-bits geheel getal (-2147483648..2147483647)</source>
        <translation>%1 is outside the signed 32-bit range (-2147483648..2147483647)</translation>
    </message>
    <message>
        <source>%1 is %2, buiten %3..%4</source>
        <translation>%1 is %2, outside %3..%4</translation>
    </message>
    <message>
        <source>%1 is %2, kleiner dan %3</source>
        <translation>%1 is %2, below %3</translation>
    </message>
    <message>
        <source>%1 heeft geen waarde</source>
        <translation>%1 has no value</translation>
    </message>
    <message>
        <source>%1 komt twee keer voor</source>
        <translation>%1 appears twice</translation>
    </message>
    <message>
        <source>%1 ontbreekt</source>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>%1 is onbekend: verwacht wordt %2</source>
        <translation>%1 is unknown: expected %2</translation>
    </message>
    <message>
        <source>%1 is geen plaats: een plaatsnummer 0..9 of Lamps wordt verwacht</source>
        <translation>%1 is not a slot: a slot index 0..9 or Lamps is expected</translation>
    </message>
    <message>
        <source>%1 is geen instelling: Sun, Moon of Acclimation wordt verwacht</source>
        <translation>%1 is not a setting: Sun, Moon or Acclimation is expected</translation>
    </message>
    <message>
        <source>het bestand of de map bestaat niet</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>geen toegang</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>niet toegestaan</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>het is een map</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>een deel van het pad is geen map</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>de schijf is vol</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>de schijfruimte van deze gebruiker is op</source>
        <translation>this user&apos;s disk quota is used up</translation>
    </message>
    <message>
        <source>het bestandssysteem is alleen-lezen</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>het bestand bestaat al</source>
        <translation>the file already exists</translation>
    </message>
    <message>
        <source>te veel symbolische koppelingen na elkaar</source>
        <translation>too many symbolic links in a row</translation>
    </message>
    <message>
        <source>invoer- of uitvoerfout</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>de naam is te lang</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>het bestand wordt te groot</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>het apparaat is bezet</source>
        <translation>the device is busy</translation>
    </message>
    <message>
        <source>te veel open bestanden</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>te weinig geheugen</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>er mag niet in worden geschreven</source>
        <translation>it may not be written to</translation>
    </message>
    <message>
        <source>%1 kan niet worden geopend: %2</source>
        <translation>%1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>%1 kan niet worden gelezen: %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>%1 is een map</source>
        <translation>%1 is a folder</translation>
    </message>
    <message>
        <source>%1 wordt gewijzigd door een ander programma</source>
        <translation>%1 is being changed by another program</translation>
    </message>
    <message>
        <source>%1 wordt gewijzigd door PID %2</source>
        <translation>%1 is being changed by PID %2</translation>
    </message>
    <message>
        <source>%1 wordt gewijzigd door PID %2 (%3)</source>
        <translation>%1 is being changed by PID %2 (%3)</translation>
    </message>
    <message>
        <source>%1 is groter dan %2 (een lichtprogramma is ongeveer 9 KB)</source>
        <translation>%1 is larger than %2 (a light program takes about 9 KB)</translation>
    </message>
    <message>
        <source>Er is te weinig geheugen om %1 te lezen</source>
        <translation>There is not enough memory to read %1</translation>
    </message>
    <message>
        <source>%1 is geen geldige UTF-8-tekst (byte %2, de byte-order mark niet meegeteld)</source>
        <translation>%1 is not valid UTF-8 text (byte %2, the byte-order mark not counted)</translation>
    </message>
    <message>
        <source>%1 kan niet worden opgeslagen: %2</source>
        <translation>%1 cannot be saved: %2</translation>
    </message>
    <message>
        <source>%1 kan niet worden opgeslagen: %2: %3</source>
        <translation>%1 cannot be saved: %2: %3</translation>
    </message>
    <message>
        <source>%1 kan niet worden opgeslagen: het is geen gewoon bestand meer</source>
        <translation>%1 cannot be saved: it is no longer a regular file</translation>
    </message>
    <message>
        <source>%1 kan niet worden opgeslagen: schrijven mislukt: %2; de oude inhoud terugzetten is ook mislukt: %3; die staat in %4</source>
        <translation>%1 cannot be saved: write failed: %2; putting its old contents back failed too: %3; they are in %4</translation>
    </message>
    <message>
        <source>Ongeldige JSON op regel %1, kolom %2</source>
        <translation>Invalid JSON at line %1, column %2</translation>
    </message>
    <message>
        <source>Ongeldige JSON: een NUL-byte op regel %1, kolom %2 (een lichtprogramma bevat er geen)</source>
        <translation>Invalid JSON: a NUL byte at line %1, column %2 (a light program holds none)</translation>
    </message>
    <message>
        <source>Ongeldige waarde op regel %1, kolom %2: %3</source>
        <translation>Invalid value at line %1, column %2: %3</translation>
    </message>
    <message>
        <source>%1 (plaats %2)</source>
        <translation>%1 (slot %2)</translation>
    </message>
</context>
<context>
    <name>LX751Dialogs</name>
    <message>
        <source>lx751 bestanden (*.lx751);;alle bestanden (*)</source>
        <translation>lx751 files (*.lx751);;all files (*)</translation>
    </message>
    <message>
        <source>Open een lichtprogramma</source>
        <translation>Open a light program</translation>
    </message>
    <message>
        <source>Bewaar een lichtprogramma</source>
        <translation>Save a light program</translation>
    </message>
    <message>
        <source>&amp;Opslaan</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Niet opslaan</source>
        <translation>&amp;Don&apos;t Save</translation>
    </message>
    <message>
        <source>&amp;Annuleren</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>LX751 Programma Generator</source>
        <translation>LX751 Light Program Generator</translation>
    </message>
    <message>
        <source>Met dit programma stelt u een lichtpatroon samen dat opgebouwd is uit een serie zwak verlichte intervallen, met daartussenin steeds een korte maar sterk verlichte piek.

Er kan eenvoudig ge-experimenteerd worden met dynamische belichting boven uw aquarium, terrarium of kweekkas.
Alleen een dag, avond en nacht patroon en geen dynamische belichting ? Zet dan de lengte van de piekperiode op 0 minuten.

Het programma is gemaakt voor de bekende LX751 lichtdimmer. Alleen de USB versie is bruikbaar, de WiFi versie NIET.
</source>
        <translation>With this program you compose a light pattern made of a series of dimly lit intervals, each followed by a short but brightly lit peak.

It makes it easy to experiment with dynamic lighting over your aquarium, terrarium or growing cabinet.
Only a day, evening and night pattern and no dynamic lighting? Then set the length of the peak period to 0 minutes.

The program is made for the well-known LX751 light dimmer. Only the USB version can be used, NOT the WiFi version.
</translation>
    </message>
    <message>
        <source>%1 - Versie: %2</source>
        <translation>%1 - Version: %2</translation>
    </message>
    <message>
        <source>Vrije software onder de GNU General Public License, versie 3 of later, zonder enige garantie.</source>
        <translation>Free software under the GNU General Public License, version 3 or later, without any warranty.</translation>
    </message>
</context>
<context>
    <name>TChartReadout</name>
    <message>
        <source>Lamp %1: %2 %, speelt %3 %</source>
        <translation>Lamp %1: %2%, plays %3%</translation>
    </message>
    <message>
        <source>Lamp %1: %2 %</source>
        <translation>Lamp %1: %2%</translation>
    </message>
</context>
<context>
    <name>TChartView</name>
    <message>
        <source>nu</source>
        <translation>now</translation>
    </message>
    <message>
        <source>Lamp %1</source>
        <translation>Lamp %1</translation>
    </message>
    <message>
        <source>Tijd</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Sterkte (%)</source>
        <translation>Brightness (%)</translation>
    </message>
</context>
<context>
    <name>TElideLabel</name>
    <message>
        <source>Let op: …</source>
        <translation>Note: …</translation>
    </message>
</context>
<context>
    <name>TGuideForm</name>
    <message>
        <source>Handleiding</source>
        <translation>User Guide</translation>
    </message>
    <message>
        <source>&amp;Handleiding</source>
        <translation>User &amp;Guide</translation>
    </message>
</context>
<context>
    <name>TLampsDialog</name>
    <message>
        <source>Lampen</source>
        <translation>Lamps</translation>
    </message>
    <message>
        <source>Vermogen bij 100 % (W)</source>
        <translation>Power at 100% (W)</translation>
    </message>
    <message>
        <source>PPFD bij 100 % (µmol/m²/s)</source>
        <translation>PPFD at 100% (µmol/m²/s)</translation>
    </message>
    <message>
        <source>Lamp &amp;%1</source>
        <translation>Lamp &amp;%1</translation>
    </message>
    <message>
        <source>&amp;Prijs per kWh</source>
        <translation>&amp;Price per kWh</translation>
    </message>
    <message>
        <source>Een leeg vak is niet ingesteld. Er wordt gerekend met lineair dimmen: een lamp op 40 % verbruikt 40 % van zijn vermogen en geeft 40 % van zijn licht.</source>
        <translation>An empty box means not set. Dimming is taken to be linear: a lamp at 40% draws 40% of its power and gives 40% of its light.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is geen getal van 0 tot %3.</source>
        <translation>%1: &quot;%2&quot; is not a number from 0 to %3.</translation>
    </message>
    <message>
        <source>Vermogen van lamp %1</source>
        <translation>Power of lamp %1</translation>
    </message>
    <message>
        <source>PPFD van lamp %1</source>
        <translation>PPFD of lamp %1</translation>
    </message>
    <message>
        <source>Prijs per kWh</source>
        <translation>Price per kWh</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>LX751 Lichtprogramma generator</source>
        <translation>LX751 Light Program Generator</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>LX751 niet aangesloten</source>
        <translation>LX751 not connected</translation>
    </message>
    <message>
        <source>Lichtschema&apos;s (maximaal 10)</source>
        <translation>Light schedules (at most 10)</translation>
    </message>
    <message>
        <source>Schema naam</source>
        <translation>Schedule name</translation>
    </message>
    <message>
        <source>Sterkte (%)</source>
        <translation>Brightness (%)</translation>
    </message>
    <message>
        <source>1...7 tekens</source>
        <translation>1 to 7 characters</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Lamp 1</source>
        <translation>Lamp 1</translation>
    </message>
    <message>
        <source>Lamp 2</source>
        <translation>Lamp 2</translation>
    </message>
    <message>
        <source>Lamp 3</source>
        <translation>Lamp 3</translation>
    </message>
    <message>
        <source>Lamp 4</source>
        <translation>Lamp 4</translation>
    </message>
    <message>
        <source>Lamp 5</source>
        <translation>Lamp 5</translation>
    </message>
    <message>
        <source>Lengte (minuten)</source>
        <translation>Length (minutes)</translation>
    </message>
    <message>
        <source>Dag</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>Piek</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>Avond</source>
        <translation>Evening</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>Maximale verandering (% per minuut)</source>
        <translation>Maximum change (% per minute)</translation>
    </message>
    <message>
        <source>Zoals de LX751 speelt</source>
        <translation>As the LX751 plays</translation>
    </message>
    <message>
        <source>Dag afspelen</source>
        <translation>Play the Day</translation>
    </message>
    <message>
        <source>45 van 50 stappen</source>
        <translation>45 of 50 steps</translation>
    </message>
    <message>
        <source>Bestand &amp;openen...</source>
        <translation>&amp;Open File...</translation>
    </message>
    <message>
        <source>O&amp;pslaan</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Bestand opslaan...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>&amp;Afsluiten</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Ongedaan &amp;maken</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>Opn&amp;ieuw</source>
        <translation>Re&amp;do</translation>
    </message>
    <message>
        <source>&amp;Grafiek verversen</source>
        <translation>Show C&amp;hart</translation>
    </message>
    <message>
        <source>&amp;Tabel verversen</source>
        <translation>Show S&amp;teps</translation>
    </message>
    <message>
        <source>Verzenden naar LX&amp;751</source>
        <translation>Send to LX&amp;751</translation>
    </message>
    <message>
        <source>&amp;Schema toevoegen</source>
        <translation>Add &amp;Schedule</translation>
    </message>
    <message>
        <source>&amp;Naar boven</source>
        <translation>Move &amp;Up</translation>
    </message>
    <message>
        <source>Naar b&amp;eneden</source>
        <translation>Move Do&amp;wn</translation>
    </message>
    <message>
        <source>Schema &amp;verwijderen</source>
        <translation>D&amp;elete Schedule</translation>
    </message>
    <message>
        <source>Standaard &amp;waarden</source>
        <translation>&amp;Reset to Defaults</translation>
    </message>
    <message>
        <source>Tijd s&amp;ynchroniseren</source>
        <translation>Set &amp;Clock</translation>
    </message>
    <message>
        <source>&amp;Handmatig</source>
        <translation>&amp;Manual Control</translation>
    </message>
    <message>
        <source>zoals ontworpen</source>
        <translation>As Designed</translation>
    </message>
    <message>
        <source>best passend</source>
        <translation>Best Fit</translation>
    </message>
    <message>
        <source>Tijd synchroniseren bij aansluiten</source>
        <translation>Set Clock When Connected</translation>
    </message>
    <message>
        <source>Over...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>&amp;Taal</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>Naam wijzigen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Afspelen stoppen</source>
        <translation>Stop Playing</translation>
    </message>
    <message>
        <source>&amp;Recente bestanden</source>
        <translation>&amp;Recent Files</translation>
    </message>
    <message>
        <source>&amp;Schema</source>
        <translation>Sc&amp;hedule</translation>
    </message>
    <message>
        <source>Schema wijzigen</source>
        <translation>Change schedule</translation>
    </message>
    <message>
        <source>Schema toevoegen</source>
        <translation>Add schedule</translation>
    </message>
    <message>
        <source>Schema verplaatsen</source>
        <translation>Move schedule</translation>
    </message>
    <message>
        <source>Schema verwijderen</source>
        <translation>Delete schedule</translation>
    </message>
    <message>
        <source>Standaardwaarden</source>
        <translation>Reset to defaults</translation>
    </message>
    <message>
        <source>1 punt</source>
        <translation>1 point</translation>
    </message>
    <message>
        <source>%1 punten</source>
        <translation>%1 points</translation>
    </message>
    <message>
        <source>(tot %1 verschil om %2, lamp %3)</source>
        <translation>(up to %1 off at %2, lamp %3)</translation>
    </message>
    <message>
        <source>tot %1 % om %2, lamp %3</source>
        <translation>up to %1% at %2, lamp %3</translation>
    </message>
    <message>
        <source>tot %1 verschil om %2, lamp %3</source>
        <translation>up to %1 off at %2, lamp %3</translation>
    </message>
    <message>
        <source>licht in de nacht %1</source>
        <translation>light at night %1</translation>
    </message>
    <message>
        <source>Let op: dit schema is te complex; de LX751 stopt na stap %1 om %2</source>
        <translation>Note: this schedule is too complex; the LX751 stops after step %1 at %2</translation>
    </message>
    <message>
        <source>Let op: de LX751 speelt dit schema anders dan getekend %1 en geeft licht in de nacht (%2).</source>
        <translation>Note: the LX751 does not play this schedule as drawn %1 and gives light at night (%2).</translation>
    </message>
    <message>
        <source>Let op: de LX751 speelt dit schema anders dan getekend %1.</source>
        <translation>Note: the LX751 does not play this schedule as drawn %1.</translation>
    </message>
    <message>
        <source>Let op: de LX751 geeft licht in de nacht, waar dit schema donker is (%1).</source>
        <translation>Note: the LX751 gives light at night, where this schedule is dark (%1).</translation>
    </message>
    <message>
        <source>Dit schema is te complex en past niet in de LX751.</source>
        <translation>This schedule is too complex to fit in the LX751.</translation>
    </message>
    <message>
        <source>%1 van %2 stappen</source>
        <translation>%1 of %2 steps</translation>
    </message>
    <message>
        <source>%1 stappen nodig, de LX751 houdt er %2</source>
        <translation>%1 steps needed, the LX751 holds %2</translation>
    </message>
    <message>
        <source>Stapp&amp;en</source>
        <translation>St&amp;eps</translation>
    </message>
    <message>
        <source>1 minuut</source>
        <translation>1 Minute</translation>
    </message>
    <message>
        <source>%1 minuten</source>
        <translation>%1 Minutes</translation>
    </message>
    <message>
        <source>De LX751 is aangesloten, maar dit account mag hem niet openen.
Installeer de udev-regel en sluit de LX751 opnieuw aan:
sudo cp packaging/70-lx751.rules /etc/udev/rules.d/ &amp;&amp; sudo udevadm control --reload &amp;&amp; sudo udevadm trigger</source>
        <translation>The LX751 is connected, but this user account is not allowed to open it.
Install the udev rule and plug the LX751 in again:
sudo cp packaging/70-lx751.rules /etc/udev/rules.d/ &amp;&amp; sudo udevadm control --reload &amp;&amp; sudo udevadm trigger</translation>
    </message>
    <message>
        <source>LX751: Aangesloten</source>
        <translation>LX751: Connected</translation>
    </message>
    <message>
        <source>LX751: NIET aangesloten</source>
        <translation>LX751: Not connected</translation>
    </message>
    <message>
        <source>LX751: in gebruik door een ander programma</source>
        <translation>LX751: in use by another program</translation>
    </message>
    <message>
        <source>Tijd gesynchroniseerd om %1</source>
        <translation>Clock set at %1</translation>
    </message>
    <message>
        <source>De LX751 bevat nu een onvolledig programma: verzend opnieuw.</source>
        <translation>The LX751 now holds an incomplete program: send it again.</translation>
    </message>
    <message>
        <source>Gelukt...</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Fout opgetreden !</source>
        <translation>An error occurred!</translation>
    </message>
    <message>
        <source>LX751: geen toegang</source>
        <translation>LX751: no access</translation>
    </message>
    <message>
        <source>Geen schema verzonden: het eerste schema heeft geen naam</source>
        <translation>No schedule sent: the first schedule has no name</translation>
    </message>
    <message>
        <source>1 schema</source>
        <translation>1 schedule</translation>
    </message>
    <message>
        <source>%1 schema&apos;s</source>
        <translation>%1 schedules</translation>
    </message>
    <message>
        <source>Programma van %1 verzonden: %2</source>
        <translation>Program for %1 sent: %2</translation>
    </message>
    <message>
        <source>%1 verzonden</source>
        <translation>%1 sent</translation>
    </message>
    <message>
        <source>, 1 speelt anders dan getekend</source>
        <translation>, 1 does not play as drawn</translation>
    </message>
    <message>
        <source>, %1 spelen anders dan getekend</source>
        <translation>, %1 do not play as drawn</translation>
    </message>
    <message>
        <source>Lege plaatsen tussen de schema&apos;s zijn weggehaald; de schema&apos;s erna zijn opgeschoven</source>
        <translation>Empty slots between the schedules were removed; the schedules after them moved up</translation>
    </message>
    <message>
        <source>Het bestand bestaat niet meer en is uit de lijst met recente bestanden gehaald:
%1</source>
        <translation>The file no longer exists and has been removed from the list of recent files:
%1</translation>
    </message>
    <message>
        <source>zon op %1, onder %2</source>
        <translation>sunrise %1, sunset %2</translation>
    </message>
    <message>
        <source>eigen klok, dag op de plek %1</source>
        <translation>own clock, day length at the place %1</translation>
    </message>
    <message>
        <source>korte nacht %1</source>
        <translation>short night %1</translation>
    </message>
    <message>
        <source>de zon gaat niet onder</source>
        <translation>the sun does not set</translation>
    </message>
    <message>
        <source>de zon komt niet op</source>
        <translation>the sun does not rise</translation>
    </message>
    <message>
        <source>geen zonsopkomst</source>
        <translation>no sunrise</translation>
    </message>
    <message>
        <source>geen zonsondergang</source>
        <translation>no sunset</translation>
    </message>
    <message>
        <source>maan %1 % verlicht</source>
        <translation>moon %1% lit</translation>
    </message>
    <message>
        <source>gewenning %1 %</source>
        <translation>acclimation %1%</translation>
    </message>
    <message>
        <source>Nat&amp;uur...</source>
        <translation>&amp;Nature...</translation>
    </message>
    <message>
        <source>Het schema de zon, de maan of een gewenning laten volgen</source>
        <translation>Let the schedule follow the sun, the moon or an acclimation period</translation>
    </message>
    <message>
        <source>&amp;Dag:</source>
        <translation>&amp;Date:</translation>
    </message>
    <message>
        <source>V&amp;andaag</source>
        <translation>Toda&amp;y</translation>
    </message>
    <message>
        <source>Elke nacht het programma van de dag verzenden</source>
        <translation>Send the day&apos;s program every night</translation>
    </message>
    <message>
        <source>Natuur: %1</source>
        <translation>Nature: %1</translation>
    </message>
    <message>
        <source>Natuur</source>
        <translation>Nature</translation>
    </message>
    <message>
        <source>volgt de zon</source>
        <translation>follows the sun</translation>
    </message>
    <message>
        <source>maanlicht</source>
        <translation>moonlight</translation>
    </message>
    <message>
        <source>gewenning</source>
        <translation>acclimation</translation>
    </message>
    <message>
        <source>Het verzenden van elke nacht kan niet worden aangezet:
%1</source>
        <translation>The nightly send cannot be turned on:
%1</translation>
    </message>
    <message>
        <source>Het verzenden van elke nacht kan niet worden uitgezet:
%1</source>
        <translation>The nightly send cannot be turned off:
%1</translation>
    </message>
    <message>
        <source>Het programma voor elke nacht kan niet worden opgeslagen:
%1</source>
        <translation>The program for the nightly send cannot be saved:
%1</translation>
    </message>
    <message>
        <source>Het bestand kan niet worden gelezen:</source>
        <translation>The file cannot be read:</translation>
    </message>
    <message>
        <source>Het bestand kan niet worden opgeslagen:</source>
        <translation>The file cannot be saved:</translation>
    </message>
    <message>
        <source>Het bestand is op schijf gewijzigd door een ander programma:
%1
Overschrijven?</source>
        <translation>The file has been changed on disk by another program:
%1
Overwrite it?</translation>
    </message>
    <message>
        <source>nieuw</source>
        <translation>new</translation>
    </message>
    <message>
        <source>Een ander programma gebruikt de LX751</source>
        <translation>Another program is using the LX751</translation>
    </message>
    <message>
        <source>Proces %1 gebruikt de LX751</source>
        <translation>Process %1 is using the LX751</translation>
    </message>
    <message>
        <source>%1 (proces %2) gebruikt de LX751</source>
        <translation>%1 (process %2) is using the LX751</translation>
    </message>
    <message>
        <source>dd-MM-yyyy</source>
        <comment>the format of a shown date (QDate::toString)</comment>
        <translation>dd/MM/yyyy</translation>
    </message>
    <message>
        <source>Niet verzonden: de LX751 is in gebruik door een ander programma.</source>
        <translation>Not sent: the LX751 is in use by another program.</translation>
    </message>
    <message>
        <source>&amp;Jaar...</source>
        <translation>Year &amp;View...</translation>
    </message>
    <message>
        <source>%1 uur licht</source>
        <translation>%1 h of light</translation>
    </message>
    <message>
        <source>%1 kWh</source>
        <translation>%1 kWh</translation>
    </message>
    <message>
        <source>DLI %1 mol/m²</source>
        <translation>DLI %1 mol/m²</translation>
    </message>
    <message>
        <source>&amp;Lampen...</source>
        <translation>Lam&amp;ps...</translation>
    </message>
    <message>
        <source>Het vermogen en het licht van de lampen en de prijs van een kWh</source>
        <translation>The lamps&apos; power and light, and the price of a kWh</translation>
    </message>
    <message>
        <source>Lampen</source>
        <translation>Lamps</translation>
    </message>
    <message>
        <source>kWh per dag</source>
        <translation>kWh per day</translation>
    </message>
    <message>
        <source>DLI (mol/m² per dag)</source>
        <translation>DLI (mol/m² per day)</translation>
    </message>
    <message>
        <source>uren licht per dag</source>
        <translation>hours of light per day</translation>
    </message>
    <message>
        <source>Geel: dag, oranje: avond, blauw: nacht; rood boven een dag: die dag speelt niet zoals getekend. Klik op een dag om die te tonen.</source>
        <translation>Yellow: day, orange: evening, blue: night; red above a day: that day does not play as drawn. Click a day to show it.</translation>
    </message>
    <message>
        <source>Jaar %1: %2</source>
        <translation>Year %1: %2</translation>
    </message>
    <message>
        <source>Het jaar wordt berekend...</source>
        <translation>Calculating the year...</translation>
    </message>
    <message>
        <source>, %1 kWh</source>
        <translation>, %1 kWh</translation>
    </message>
    <message>
        <source>, kosten %1</source>
        <translation>, cost %1</translation>
    </message>
    <message>
        <source>Alle %1 dagen spelen zoals getekend.</source>
        <translation>All %1 days play as drawn.</translation>
    </message>
    <message>
        <source>%1 van de %2 dagen spelen niet zoals getekend (de eerste: %3).</source>
        <translation>%1 of the %2 days do not play as drawn (the first: %3).</translation>
    </message>
    <message>
        <source>Kortste nacht %1 op %2.</source>
        <translation>Shortest night %1 on %2.</translation>
    </message>
    <message>
        <source>LX751</source>
        <translation>LX751</translation>
    </message>
    <message>
        <source>&amp;LX751</source>
        <translation>L&amp;X751</translation>
    </message>
    <message>
        <source>Bestand</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Bewe&amp;rken</source>
        <translation>Ed&amp;it</translation>
    </message>
    <message>
        <source>S&amp;chema</source>
        <translation>Schedu&amp;le</translation>
    </message>
    <message>
        <source>Beeld</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation>Hel&amp;p</translation>
    </message>
    <message>
        <source>; te complex: %1</source>
        <translation>; too complex: %1</translation>
    </message>
    <message>
        <source>Wijzigingen in het nieuwe programma opslaan?</source>
        <translation>Save changes to the new program?</translation>
    </message>
    <message>
        <source>Wijzigingen in %1 opslaan?</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <source>Zonder opslaan gaan de wijzigingen verloren.</source>
        <translation>If you don&apos;t save, your changes will be lost.</translation>
    </message>
    <message>
        <source>systemctl is niet gevonden; de nachtelijke taak heeft systemd nodig.</source>
        <translation>systemctl was not found; the nightly task needs systemd.</translation>
    </message>
    <message>
        <source>systemd antwoordt niet; probeer het later opnieuw.</source>
        <translation>systemd does not answer; try again later.</translation>
    </message>
    <message>
        <source>De nachtelijke taak is niet geïnstalleerd; installeer het pakket lx751-cli.</source>
        <translation>The nightly task is not installed; install the package lx751-cli.</translation>
    </message>
    <message>
        <source>systemd van deze gebruiker is niet bereikbaar; meld u opnieuw aan op de computer zelf.</source>
        <translation>This user&apos;s systemd cannot be reached; log in again on the computer itself.</translation>
    </message>
    <message>
        <source>systemctl meldt een fout (code %1).</source>
        <translation>systemctl reported an error (code %1).</translation>
    </message>
</context>
<context>
    <name>TManualForm</name>
    <message>
        <source>Handmatig</source>
        <translation>Manual Control</translation>
    </message>
    <message>
        <source>Lamp 1</source>
        <translation>Lamp 1</translation>
    </message>
    <message>
        <source>Lamp 2</source>
        <translation>Lamp 2</translation>
    </message>
    <message>
        <source>Lamp 3</source>
        <translation>Lamp 3</translation>
    </message>
    <message>
        <source>Lamp 4</source>
        <translation>Lamp 4</translation>
    </message>
    <message>
        <source>Lamp 5</source>
        <translation>Lamp 5</translation>
    </message>
    <message>
        <source>Fout opgetreden !</source>
        <translation>An error occurred!</translation>
    </message>
    <message>
        <source>Overnemen naar de instelling van:</source>
        <translation>Copy these levels to:</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>Piek</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>Avond</source>
        <translation>Evening</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;top</translation>
    </message>
</context>
<context>
    <name>TNatureDialog</name>
    <message>
        <source>Natuur</source>
        <translation>Nature</translation>
    </message>
    <message>
        <source>De zon volgen</source>
        <translation>Follow the sun</translation>
    </message>
    <message>
        <source>&amp;Plaats</source>
        <translation>&amp;Place</translation>
    </message>
    <message>
        <source>&amp;Breedtegraad (°N)</source>
        <translation>&amp;Latitude (°N)</translation>
    </message>
    <message>
        <source>&amp;Lengtegraad (°O)</source>
        <translation>L&amp;ongitude (°E)</translation>
    </message>
    <message>
        <source>&amp;Verschuiving (minuten)</source>
        <translation>S&amp;hift (minutes)</translation>
    </message>
    <message>
        <source>Maanlicht in de nacht</source>
        <translation>Moonlight at night</translation>
    </message>
    <message>
        <source>L&amp;amp</source>
        <translation>L&amp;amp</translation>
    </message>
    <message>
        <source>Bij volle &amp;maan (%)</source>
        <translation>At &amp;full moon (%)</translation>
    </message>
    <message>
        <source>Gewenning</source>
        <translation>Acclimation</translation>
    </message>
    <message>
        <source>&amp;Eerste dag</source>
        <translation>First &amp;day</translation>
    </message>
    <message>
        <source>Aantal &amp;dagen</source>
        <translation>Number of da&amp;ys</translation>
    </message>
    <message>
        <source>&amp;Sterkte op de eerste dag (%)</source>
        <translation>&amp;Brightness on the first day (%)</translation>
    </message>
    <message>
        <source>Amsterdam</source>
        <translation>Amsterdam</translation>
    </message>
    <message>
        <source>Rotterdam</source>
        <translation>Rotterdam</translation>
    </message>
    <message>
        <source>Den Haag</source>
        <translation>The Hague</translation>
    </message>
    <message>
        <source>Utrecht</source>
        <translation>Utrecht</translation>
    </message>
    <message>
        <source>Groningen</source>
        <translation>Groningen</translation>
    </message>
    <message>
        <source>Maastricht</source>
        <translation>Maastricht</translation>
    </message>
    <message>
        <source>Brussel</source>
        <translation>Brussels</translation>
    </message>
    <message>
        <source>Antwerpen</source>
        <translation>Antwerp</translation>
    </message>
    <message>
        <source>Gent</source>
        <translation>Ghent</translation>
    </message>
    <message>
        <source>Luik</source>
        <translation>Liège</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Eigen coördinaten</source>
        <translation>Custom coordinates</translation>
    </message>
    <message>
        <source>&amp;Klok</source>
        <translation>&amp;Clock</translation>
    </message>
    <message>
        <source>S&amp;terkte van de seizoenen (%)</source>
        <translation>Season s&amp;trength (%)</translation>
    </message>
    <message>
        <source>plek</source>
        <translation>place</translation>
    </message>
    <message>
        <source>eigen</source>
        <translation>own</translation>
    </message>
</context>
<context>
    <name>TProgramDocument</name>
    <message>
        <source>nieuw</source>
        <translation>new</translation>
    </message>
</context>
<context>
    <name>TStepTableModel</name>
    <message>
        <source>Stap</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Uur</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>Minuut</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Lamp 1</source>
        <translation>Lamp 1</translation>
    </message>
    <message>
        <source>Lamp 2</source>
        <translation>Lamp 2</translation>
    </message>
    <message>
        <source>Lamp 3</source>
        <translation>Lamp 3</translation>
    </message>
    <message>
        <source>Lamp 4</source>
        <translation>Lamp 4</translation>
    </message>
    <message>
        <source>Lamp 5</source>
        <translation>Lamp 5</translation>
    </message>
</context>
</TS>
