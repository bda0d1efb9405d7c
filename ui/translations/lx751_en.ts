<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="nl_NL">
<context>
    <name>LX751Dialogs</name>
    <message>
        <source>lx751 bestanden (*.lx751);;alle bestanden (*)</source>
        <translation>lx751 files (*.lx751);;all files (*)</translation>
    </message>
    <message>
        <source>Opslaan</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Niet opslaan</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Open een lichtprogramma</source>
        <translation>Open a light program</translation>
    </message>
    <message>
        <source>Bewaar een lichtprogramma</source>
        <translation>Save a light program</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>LX751 Programma Generator</source>
        <translation>LX751 Program Generator</translation>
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
</context>
<context>
    <name>TElideLabel</name>
    <message>
        <source>Let op: …</source>
        <translation>Note: …</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>LX751 Lichtprogramma generator</source>
        <translation>LX751 Light program generator</translation>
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
        <translation>Light schemas (at most 10)</translation>
    </message>
    <message>
        <source>Schema naam</source>
        <translation>Schema name</translation>
    </message>
    <message>
        <source>Sterkte (%)</source>
        <translation>Brightness (%)</translation>
    </message>
    <message>
        <source>1...7 tekens</source>
        <translation>1...7 characters</translation>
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
        <translation>Play day</translation>
    </message>
    <message>
        <source>45 van 50 stappen</source>
        <translation>45 of 50 steps</translation>
    </message>
    <message>
        <source>Bestand &amp;openen...</source>
        <translation>&amp;Open file...</translation>
    </message>
    <message>
        <source>O&amp;pslaan</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Bestand opslaan...</source>
        <translation>Save &amp;as...</translation>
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
        <translation>Refresh c&amp;hart</translation>
    </message>
    <message>
        <source>&amp;Tabel verversen</source>
        <translation>Refresh &amp;table</translation>
    </message>
    <message>
        <source>Verzenden naar LX&amp;751</source>
        <translation>Send to LX&amp;751</translation>
    </message>
    <message>
        <source>&amp;Schema toevoegen</source>
        <translation>Add &amp;schema</translation>
    </message>
    <message>
        <source>&amp;Naar boven</source>
        <translation>Move &amp;up</translation>
    </message>
    <message>
        <source>Naar b&amp;eneden</source>
        <translation>Move do&amp;wn</translation>
    </message>
    <message>
        <source>Schema &amp;verwijderen</source>
        <translation>D&amp;elete schema</translation>
    </message>
    <message>
        <source>Standaard &amp;waarden</source>
        <translation>&amp;Reset to defaults</translation>
    </message>
    <message>
        <source>Tijd s&amp;ynchroniseren</source>
        <translation>Set &amp;clock</translation>
    </message>
    <message>
        <source>&amp;Handmatig</source>
        <translation>&amp;Manual</translation>
    </message>
    <message>
        <source>zoals ontworpen</source>
        <translation>as designed</translation>
    </message>
    <message>
        <source>best passend</source>
        <translation>best fit</translation>
    </message>
    <message>
        <source>Klok gelijkzetten bij aansluiten</source>
        <translation>Set the clock on connecting</translation>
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
        <source>Stop afspelen</source>
        <translation>Stop playing</translation>
    </message>
    <message>
        <source>&amp;Recente bestanden</source>
        <translation>&amp;Recent files</translation>
    </message>
    <message>
        <source>&amp;Schema</source>
        <translation>Sche&amp;ma</translation>
    </message>
    <message>
        <source>Afsluiten?
(Niet opgeslagen wijzigingen gaan verloren)</source>
        <translation>Quit?
(Unsaved changes will be lost)</translation>
    </message>
    <message>
        <source>Schema wijzigen</source>
        <translation>Change schema</translation>
    </message>
    <message>
        <source>Schema toevoegen</source>
        <translation>Add schema</translation>
    </message>
    <message>
        <source>Schema verplaatsen</source>
        <translation>Move schema</translation>
    </message>
    <message>
        <source>Schema verwijderen</source>
        <translation>Delete schema</translation>
    </message>
    <message>
        <source>Standaard waarden</source>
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
        <translation>up to %1 % at %2, lamp %3</translation>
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
        <translation>Note: this schema is too complex; the LX751 stops after step %1 at %2</translation>
    </message>
    <message>
        <source>Let op: de LX751 speelt dit schema anders dan getekend %1 en geeft licht in de nacht (%2).</source>
        <translation>Note: the LX751 plays this schema differently from the drawing %1 and gives light at night (%2).</translation>
    </message>
    <message>
        <source>Let op: de LX751 speelt dit schema anders dan getekend %1.</source>
        <translation>Note: the LX751 plays this schema differently from the drawing %1.</translation>
    </message>
    <message>
        <source>Let op: de LX751 geeft licht in de nacht, waar dit schema donker is (%1).</source>
        <translation>Note: the LX751 gives light at night, where this schema is dark (%1).</translation>
    </message>
    <message>
        <source>Dit schema is te complex en past niet in de LX751.</source>
        <translation>This schema is too complex and does not fit in the LX751.</translation>
    </message>
    <message>
        <source>%1 van %2 stappen</source>
        <translation>%1 of %2 steps</translation>
    </message>
    <message>
        <source>St&amp;appen</source>
        <translation>S&amp;teps</translation>
    </message>
    <message>
        <source>1 minuut</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>%1 minuten</source>
        <translation>%1 minutes</translation>
    </message>
    <message>
        <source>De LX751 is aangesloten, maar dit account mag hem niet openen.
Installeer de udev-regel en sluit de LX751 opnieuw aan:
sudo cp packaging/70-lx751.rules /etc/udev/rules.d/ &amp;&amp; sudo udevadm control --reload &amp;&amp; sudo udevadm trigger</source>
        <translation>The LX751 is connected, but this account may not open it.
Install the udev rule and plug the LX751 in again:
sudo cp packaging/70-lx751.rules /etc/udev/rules.d/ &amp;&amp; sudo udevadm control --reload &amp;&amp; sudo udevadm trigger</translation>
    </message>
    <message>
        <source>LX751: Aangesloten</source>
        <translation>LX751: Connected</translation>
    </message>
    <message>
        <source>LX751: NIET aangesloten</source>
        <translation>LX751: NOT connected</translation>
    </message>
    <message>
        <source>LX751: in gebruik door een ander programma</source>
        <translation>LX751: in use by another program</translation>
    </message>
    <message>
        <source>Klok gelijkgezet om %1</source>
        <translation>Clock set at %1</translation>
    </message>
    <message>
        <source>De LX751 bevat nu een onvolledig programma: verzend opnieuw.</source>
        <translation>The LX751 now holds an incomplete program: send it again.</translation>
    </message>
    <message>
        <source>Gelukt...</source>
        <translation>Done...</translation>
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
        <translation>No schema sent: the first schema has no name</translation>
    </message>
    <message>
        <source>1 schema</source>
        <translation>1 schema</translation>
    </message>
    <message>
        <source>%1 schema&apos;s</source>
        <translation>%1 schemas</translation>
    </message>
    <message>
        <source>Programma van %1 verzonden: %2</source>
        <translation>Program of %1 sent: %2</translation>
    </message>
    <message>
        <source>%1 verzonden</source>
        <translation>%1 sent</translation>
    </message>
    <message>
        <source>, 1 speelt anders dan getekend</source>
        <translation>, 1 plays differently from the drawing</translation>
    </message>
    <message>
        <source>, %1 spelen anders dan getekend</source>
        <translation>, %1 play differently from the drawing</translation>
    </message>
    <message>
        <source>Wijzigingen opslaan?
(Niet opgeslagen wijzigingen gaan verloren)</source>
        <translation>Save changes?
(Unsaved changes will be lost)</translation>
    </message>
    <message>
        <source>Lege plaatsen tussen de schema&apos;s zijn weggehaald; de schema&apos;s erna zijn opgeschoven</source>
        <translation>Empty places between the schemas were removed; the schemas after them moved up</translation>
    </message>
    <message>
        <source>Het bestand bestaat niet meer en is uit de lijst met recente bestanden gehaald:
%1</source>
        <translation>The file no longer exists and was taken off the list of recent files:
%1</translation>
    </message>
    <message>
        <source>zon op %1, onder %2</source>
        <translation>sunrise %1, sunset %2</translation>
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
        <translation>moon %1 % lit</translation>
    </message>
    <message>
        <source>gewenning %1 %</source>
        <translation>acclimation %1 %</translation>
    </message>
    <message>
        <source>%1 kan niet worden gestart (%2)</source>
        <translation>%1 cannot be started (%2)</translation>
    </message>
    <message>
        <source>%1 antwoordt niet</source>
        <translation>%1 does not answer</translation>
    </message>
    <message>
        <source>%1 stopte met code %2</source>
        <translation>%1 stopped with code %2</translation>
    </message>
    <message>
        <source>&amp;Natuur...</source>
        <translation>&amp;Nature...</translation>
    </message>
    <message>
        <source>Het schema de zon, de maan of een gewenning laten volgen</source>
        <translation>Let the schema follow the sun, the moon or an acclimation</translation>
    </message>
    <message>
        <source>&amp;Dag:</source>
        <translation>&amp;Day:</translation>
    </message>
    <message>
        <source>&amp;Vandaag</source>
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
</context>
<context>
    <name>TManualForm</name>
    <message>
        <source>Handmatig</source>
        <translation>Manual</translation>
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
        <translation>Copy to the setting of:</translation>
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
        <source>Bij &amp;volle maan (%)</source>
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
