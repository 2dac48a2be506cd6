# Kelvo Dashmere auf Deutsch.

## Die Texte der Seite

ui-loading = Lädt…
ui-play = LOS
ui-arrow-keys-to-drive = Pfeiltasten zum Fahren · Leertaste für Nitro
ui-play-2 = Spielen
ui-garage = Garage
ui-how-to-play = Anleitung
ui-options = Optionen
ui-quit = Beenden
ui-continue-championship = Meisterschaft fortsetzen
ui-easy = Leicht
ui-abandon = Aufgeben
ui-championship-trophies =
    .aria-label = Meisterschaftspokale
ui-track-of-the-day = Strecke des Tages
ui-choose-a-track = Wähle eine Strecke
ui-back = Zurück
ui-difficulty = Stufe
ui-medium = Mittel
ui-hard = Schwer
ui-time-trial = Zeitfahren
ui-championship = Meisterschaft
ui-six-races = Sechs Rennen
ui-custom-track = Strecke bauen
ui-top-3-unlocks-the = Unter die ersten 3 = nächste Strecke frei.<br>Schwerer = mehr Bonusmünzen!
ui-top-speed = Höchstgeschwindigkeit
ui-acceleration = Beschleunigung
ui-handling = Lenkung
ui-select = Auswählen
ui-collect-coins-in-races = Sammle Münzen in Rennen und kauf dir schnellere Autos.
ui-keyboard = Tastatur
ui-gamepad = Controller
ui-touch = Touch
ui-or = /
ui-accelerate = Gas geben
ui-brake = Bremsen
ui-steer = Lenken
ui-nitro-boost = Nitro-Schub
ui-pause = Pause
ui-race-3-laps-against = Fahr 3 Runden gegen 5 Gegner. Schnapp dir <b>Münzen</b> und <b>Nitro</b>, bleib auf der Straße und rempel niemanden an.
ui-1st-place-2nd-3rd = 1. Platz = ★★★ · 2. = ★★ · 3. = ★
ui-pick-easy-medium-or = Wähle <b>Leicht</b>, <b>Mittel</b> oder <b>Schwer</b> bei den Strecken. Jede Stufe hat eigene Sterne, schwerere Rennen bringen mehr Münzen.
ui-got-it = Alles klar!
ui-sound-effects = Soundeffekte
ui-sound-effects-2 =
    .aria-label = Soundeffekte
ui-music = Musik
ui-music-2 =
    .aria-label = Musik
ui-reduced-motion = Weniger Bewegung
ui-reduced-motion-2 =
    .aria-label = Weniger Bewegung
ui-auto-accelerate = Automatisch Gas
ui-auto-accelerate-2 =
    .aria-label = Automatisch Gas
ui-controls = Steuerung
ui-change = Ändern
ui-full-screen-f11 = Vollbild <small>(F11)</small>
ui-toggle = Umschalten
ui-reset-progress = Fortschritt löschen
ui-reset = Löschen
ui-export-progress = Fortschritt sichern
ui-import-progress = Fortschritt laden
ui-replace = Ersetzen
ui-cancel = Abbrechen
ui-ok = OK
ui-done = Fertig
ui-reset-to-defaults = Standard wiederherstellen
ui-pick-a-key-or = Wähle eine Taste, dann drück die neue.<br>Escape bricht ab; es pausiert immer und geht zurück.
ui-got-a-friend-s = Code von Freunden?
ui-race-a-challenge = Herausforderung fahren
ui-three-laps-alone-against = Drei Runden allein gegen den Geist deiner besten Runde.<br>Im Zeitfahren gibt es keine Münzen.
ui-player-1-s-car =
    .aria-label = Auto von Spieler 1: das vorige
ui-player-1-s-car-2 =
    .aria-label = Auto von Spieler 1: das nächste
ui-player-2-s-car =
    .aria-label = Auto von Spieler 2: das vorige
ui-player-2-s-car-2 =
    .aria-label = Auto von Spieler 2: das nächste
ui-track-the-one-before =
    .aria-label = Strecke: die vorige
ui-track-the-next =
    .aria-label = Strecke: die nächste
ui-start = Start
ui-your-word = Dein Wort
ui-random = Zufall
ui-your-recent-tracks =
    .aria-label = Deine letzten Strecken
ui-the-same-word-and = Dasselbe Wort und dieselbe Auswahl ergeben überall dieselbe Straße. Fahr sie, oder fahr ein Zeitfahren und schick Freunden den Code deiner besten Runde.
ui-copy-code = Code kopieren
ui-race = Rennen
ui-pause-button = II
    .title = Pause
ui-paused = Pause
ui-resume = Weiter
ui-restart = Neustart
ui-main-menu = Hauptmenü
ui-1st-place = 1. Platz!
ui-position = Platz
ui-race-time = Rennzeit
ui-coins-collected = Gesammelte Münzen
ui-placement-bonus = Platzierungsbonus
ui-menu = Menü
ui-retry = Nochmal
ui-next-track = Nächste
ui-track-select = Streckenwahl
ui-rematch = Revanche
ui-copy-challenge-code = Herausforderungscode kopieren
ui-race-your-best-lap = Gegen deine Bestrunde
ui-retry-the-challenge = Herausforderung nochmal
ui-standings = Tabelle
ui-pos = Pl.
ui-driver = Fahrer
ui-last-race = Letztes Rennen
ui-points = Punkte
ui-move = Trend
ui-quit-championship = Aufgeben
ui-next-race = Weiter
ui-podium = Siegertreppchen
ui-progress-could-not-be = Fortschritt konnte nicht gespeichert werden
ui-turn-your-device-sideways = Dreh dein Gerät quer für die volle Ansicht!
ui-championship-under-way =
    .aria-label = Laufende Meisterschaft
ui-difficulty-2 =
    .aria-label = Schwierigkeit
ui-effects-volume =
    .aria-label = Lautstärke der Effekte
ui-music-volume =
    .aria-label = Lautstärke der Musik
ui-progress-file =
    .aria-label = Fortschrittsdatei
ui-paste-a-challenge-code =
    .placeholder = Herausforderungscode einfügen (KD1-…)
ui-type-any-word =
    .placeholder = Tipp ein beliebiges Wort
ui-the-track-from-above =
    .aria-label = Die Strecke von oben
ui-challenge-code =
    .aria-label = Herausforderungscode

## Die Anzeige im Rennen

place = { $rank }.
hud-pos = PLATZ
hud-kmh = km/h
hud-lap = RUNDE { $lap }/{ $laps }
hud-lap-call = RUNDE { $lap }
hud-final-lap = LETZTE RUNDE!
hud-nitro-pickup = NITRO!
hud-new-best-lap = NEUE BESTRUNDE!
hud-finish = ZIEL!
hud-go = LOS!
hud-off-road = Zurück auf die Straße!
hud-boost = BOOST!
hud-best-lap = BESTRUNDE
hud-time-trial = ZEITFAHREN
hud-challenge = DUELL { $time }
hud-diff-easy = LEICHT
hud-diff-medium = MITTEL
hud-diff-hard = SCHWER
hud-nitro-key = NITRO · { $key }
hud-nitro-tap = NITRO · TIPPEN
hud-nitro = NITRO

## Wörter auf allen Bildschirmen

diff-easy = Leicht
diff-medium = Mittel
diff-hard = Schwer
plus = +{ $n }
points = { $n ->
        [one] { $n } Punkt
       *[other] { $n } Punkte
    }
screen-splash = Kelvo Dashmere
screen-menu = Hauptmenü
screen-replay = Wiederholung
screen-photo = Fotomodus
start-hint-touch = Tippe auf die Knöpfe zum Fahren · NITRO für einen Schub
start-hint-keys = { $keys } zum Fahren · { $nitro } für Nitro
said-lap = { $who }Runde { $lap } von { $laps }, { place } Platz

levels-best = Bestzeit: { $time }
levels-locked = Werde auf { $before } unter den ersten 3, um { $track } freizuschalten
card-said = , Strecke { $n },{" "}
card-said-locked = , Strecke { $n }, gesperrt,{" "}
card-said-stars = , Strecke { $n }, { $stars } von 3 Sternen,{" "}

results-place = { place } Platz!
results-race-over = Rennen vorbei
results-position = { place } von { $of }
results-new-best = Neue Bestzeit auf { $track }!
results-unlocked = Neue Strecke frei: { $track }!
results-no-stars = Komm unter die ersten 3, um Sterne zu holen!
results-champion = Champion von Kelvo Dashmere!
results-said = { $title }. { place } von { $of }, Zeit { $time }. { $line }

garage-selected = Ausgewählt
garage-buy = Kaufen: { $price }
garage-need = Dir fehlen { $n } { $n ->
        [one] Münze
       *[other] Münzen
    }
garage-prev = Voriges Auto
garage-next = Nächstes Auto
garage-top-speed = Höchstgeschwindigkeit

champ-continue = Meisterschaft fortsetzen: Rennen { $race } von { $races }
champ-sure = Sicher?
champ-loss-warning = Deine Tabelle geht verloren
champ-sub-continue = Weiter: Rennen { $race } von { $races }
champ-sub-locked = Gesperrt
champ-sub-best = Beste: { $trophy }
champ-said-season = Die laufende Saison ist auf { $diff }.
champ-said-best = Bester Pokal auf { $diff }: { $trophy }.
champ-abandoned = Meisterschaft aufgegeben
champ-menu-diff = Schwierigkeit: { $diff }
champ-no-trophy = Noch keiner
champ-locked = Schalte alle sechs Strecken auf { $diff } frei
champ-banner = Meisterschaft · Rennen { $race } von { $races }
trophy-gold = Gold
trophy-silver = Silber
trophy-bronze = Bronze
trophy-said-gold = Gold
trophy-said-silver = Silber
trophy-said-bronze = Bronze
driver-you = Du
standings-up = { $n } hoch
standings-down = { $n } runter
standings-same = unverändert
standings-none-yet = noch keine
standings-sub-final = { $diff } · alle { $races } Rennen gefahren
standings-sub-first = { $diff } · { $races } Rennen, eins auf jeder Strecke · zuerst: { $track }
standings-sub-next = { $diff } · nach Rennen { $race } von { $races } · als Nächstes: { $track }
standings-bump = { $name } lag nach Rennen { $race } vorn und fährt ab jetzt etwas härter.
standings-no-season = Keine Meisterschaft im Gange
standings-final = Endstand
standings-to-podium = Zum Siegertreppchen
standings-start-1 = Rennen 1 starten
standings-said-you = Du bist { place } mit { $points ->
        [one] { $points } Punkt
       *[other] { $points } Punkten
    }.
podium-place-said = { place }:{" "}
podium-sub = Meisterschaft { $diff }
podium-champion = Champion!
podium-won-gold = Goldpokal! +{ $coins } Münzen
podium-won-silver = Silberpokal! +{ $coins } Münzen
podium-won-bronze = Bronzepokal! +{ $coins } Münzen
podium-best = Dein bester auf { $diff }
podium-best-stays = Dein bester auf { $diff } bleibt { $trophy }
podium-no-trophy = Du bist { place } geworden: diesmal kein Pokal
podium-top-three = Die ersten drei gewinnen einen Pokal und Bonusmünzen

trial-best-lap = Bestrunde: { $time } · { $car }
trial-best-lap-none = Bestrunde: noch keine
trial-copy-said = Code deiner Bestrunde auf { $track } kopieren
trial-copied-track = Code deiner Runde auf { $track } kopiert! Schick ihn an Freunde.
trial-not-unlocked = Für Rennen noch nicht frei · dieses Zeitfahren speichert keine Runde
tresults-best-mark = ★ beste
tresults-lap = Runde { $lap }
tresults-total = Gesamt
tresults-locked = Für Rennen noch nicht frei: eine Runde hier wird nicht gespeichert.
tresults-too-long = Diese Runde war zu lang für einen Geist.
tresults-new-best = Neue Bestrunde! { $time } schlägt { $before }
tresults-first-best = Erste Bestrunde: { $time }
tresults-best-stays = Bestrunde bleibt { $time } ({ $gap })
tresults-challenge-beaten = {" "}· Herausforderung geschlagen, um { $gap }!
tresults-challenge-stands = {" "}· Die Herausforderung steht: { $gap }
tresults-record = Neuer Rekord!
tresults-no-lap = Auf dieser Strecke ist noch keine Runde gespeichert.
tresults-copied = Herausforderungscode kopiert! Schick ihn an Freunde.
copy-not-allowed = Kopieren ist hier nicht erlaubt: drück Strg+C, um den markierten Code zu kopieren.
code-empty = Füge zuerst einen Herausforderungscode ein.
code-not-code = In diesem Text steckt kein Herausforderungscode: ein Code beginnt mit { $a } oder { $b }.
code-two = In diesem Text stecken zwei verschiedene Codes: füge nur den ein, den du fahren willst.
code-version = Dieser Code stammt aus einer anderen Version des Spiels (diese fährt Codes, die mit { $a } oder { $b } beginnen), deshalb geht er hier nicht.
code-damaged = Dieser Code ist beschädigt. Kopier ihn nochmal ganz und füge ihn hier ein.
code-too-long = Dieser Text ist viel zu lang für einen Herausforderungscode.
code-generator = Dieser Code ist für eine Strecke aus einer neueren Version des Spiels: aktualisiere das Spiel, um sie zu fahren.

options-language = Sprache
options-reset-done = Erledigt!
export-failed = Die Fortschrittsdatei konnte nicht gespeichert werden.
export-saved-to = Fortschritt gespeichert unter { $where }
export-saved-as = Fortschritt als { $name } in deinen Downloads gespeichert
import-not-ours = Das ist keine Fortschrittsdatei von Kelvo Dashmere.
import-too-big = Diese Datei ist viel zu groß für eine Fortschrittsdatei.
import-too-much = Diese Datei enthält mehr, als eine Fortschrittsdatei fassen kann, deshalb kann sie nicht geladen werden.
import-not-text = In dieser Datei ist kaputter Text (ein halbes Zeichen), deshalb kann sie nicht geladen werden.
import-empty = Diese Datei ist leer.
import-holds = { $stars ->
        [one] { $stars } Stern
       *[other] { $stars } Sterne
    }, { $coins ->
        [one] { $coins } Münze
       *[other] { $coins } Münzen
    }, { $cars ->
        [one] { $cars } Auto
       *[other] { $cars } Autos
    }
import-holds-laps = { import-holds }, Bestrunden auf { $laps ->
        [one] { $laps } Strecke
       *[other] { $laps } Strecken
    }
import-question = Deine Münzen, Sterne, Autos, Bestzeiten und Bestrunden damit ersetzen? Deine Einstellungen bleiben.
import-ask = Diese Datei enthält { $what }. { $question }
import-done = Fortschritt geladen.
import-cancelled = Nichts wurde geändert.
pause-pad-lost = Controller getrennt: steck ihn wieder ein oder spiel mit einem anderen weiter.

## Die Wörter im Schalter

toggle-on = AN
toggle-off = AUS

## Was man belegt, und die Namen der Tasten und Knöpfe

action-up = Gas geben
action-down = Bremsen
action-left = Nach links
action-right = Nach rechts
action-nitro = Nitro
action-pause = Pause
key-space = LEER
key-enter = ENTER
key-backspace = RÜCK
key-caps = FEST
key-none = keine
key-arrow-up = Pfeil hoch
key-arrow-down = Pfeil runter
key-arrow-left = Pfeil links
key-arrow-right = Pfeil rechts
button-back = Zurück
button-start = Start
button-left-stick = linken Stick drücken
button-right-stick = rechten Stick drücken
button-dpad-up = Steuerkreuz hoch
button-dpad-down = Steuerkreuz runter
button-dpad-left = Steuerkreuz links
button-dpad-right = Steuerkreuz rechts
button-home = Home
button-other = Knopf { $n }
touch-nitro = NITRO

## Steuerung

controls-whose = Wessen Tasten
controls-player-1 = Spieler 1
controls-player-2 = Spieler 2
controls-keyboard = Tastatur
controls-gamepad = Controller
controls-player-2-keys = Tasten Spieler 2
controls-every-gamepad = Alle Controller
controls-pause-and-esc = { $action } (und ESC)
controls-press-key = Taste drücken…
controls-press-button = Knopf drücken…
controls-slot-key = { $action }, Taste { $slot }: { $what }
controls-slot-key-2 = { $action }, Spieler 2 Taste { $slot }: { $what }
controls-slot-button = { $action }, Controller-Knopf { $slot }: { $what }
controls-waiting = wartet
controls-page-2 = Die Tasten von Spieler 2, für zwei an einer Tastatur. Im Rennen zu zweit gehören sie nur Spieler 2.
controls-ask-key = { $action }: Drück die neue Taste. Escape bricht ab.
controls-ask-button = { $action }: Drück den neuen Knopf am Controller. Escape bricht ab.
controls-nothing-pressed = Nichts gedrückt, nichts geändert.
controls-defaults = Alle Tasten und Knöpfe sind wieder wie am Anfang.
controls-cancelled = Abgebrochen, nichts geändert.
controls-own-job = { $key } hat schon eine eigene Aufgabe. Nimm eine andere Taste.
controls-that-key = DIESE TASTE
controls-needs-own-key = { $action } braucht eine eigene Taste, nichts geändert.
controls-needs-own-button = { $action } braucht einen eigenen Knopf, nichts geändert.
controls-p1-needs = Spieler 1 braucht im Rennen zu zweit eine Taste für { $action }, nichts geändert.
controls-bound = { $action }: { $key }.
controls-swapped = { $key } war für { $other }, das jetzt { $takes } nimmt.
controls-p1-left = Im Rennen zu zweit lassen die Tasten von Spieler 2 Spieler 1 keine für { $action }.

## Eigene Strecke und Strecke des Tages

custom-title = Eigene Strecke
custom-theme = Welt
custom-length = Länge
custom-bends = Kurven
custom-hills = Hügel
custom-theme-word = Aus dem Wort
custom-theme-meadow = Wiese
custom-theme-beach = Strand
custom-theme-canyon = Canyon
custom-theme-snow = Schnee
custom-theme-autumn = Herbst
custom-theme-city = Stadt
custom-length-short = Kurz
custom-length-medium = Mittel
custom-length-long = Lang
custom-twist-gentle = Sanft
custom-twist-twisty = Kurvig
custom-twist-wild = Wild
custom-hills-flat = Flach
custom-hills-rolling = Wellig
custom-hills-mountains = Berge
custom-recent = Zuletzt
custom-none = Tipp ein Wort, dann gibt's eine Strecke
custom-any-word = Jedes Wort bis { $max } Buchstaben: Dasselbe Wort macht für alle dieselbe Straße.
custom-best = Bestzeit { $time } · Beste Runde { $lap }
custom-lap-about = Runde ca. { $s } s · Gegner wie auf { $like }
day-title = Strecke des Tages
day-today = { $date }: heute für alle dieselbe Straße.
day-recipe = Länge: { $length } · Kurven: { $twist } · { $hills }
day-every-day = Jeden Tag um Mitternacht (UTC) eine neue Straße. Deine letzten sieben Tage behalten ihre Bestzeiten und Runden.
day-last-days = Deine letzten Tage
day-not-raced = Heute noch nicht gefahren
day-card-said = Strecke des Tages: { $track }, { $best }

## Zu zweit

couple-gamepad = Controller { $n }
couple-keyboard = Tastatur: { $steer }, Nitro { $nitro }
couple-or = { $a } oder { $b }
couple-not-joined = Noch nicht dabei
couple-joined = Spieler { $n } ist dabei: { $device }.
couple-buy-more = Kauf in der Garage mehr Autos, dann kannst du ein anderes wählen.
couple-join-first = Spieler { $n }: Erst mitmachen!
cresults-tie = Unentschieden!
cresults-wins = { $who } gewinnt!
cresults-tie-said = Unentschieden
cresults-wins-said = { $who } gewinnt
cresults-player-said = { $who } { place }, Zeit { $time }
cresults-said = { $title }. { $players }. Ein Rennen mit mehreren Spielern bringt keine Münzen und keine Sterne.

## Online-Rangliste, Wiederholungen und Fotos, der Spielerbildschirm

ui-2-4-players = 2-4 Spieler
ui-2-4-players-needs = Für 2-4 Spieler: Tastatur oder 2 Controller
ui-board = Rangliste
ui-board-of-the-day = Rangliste
    .aria-label = Rangliste der Strecke des Tages
ui-players = Spieler
ui-leave-player-1 = Raus
    .aria-label = Raus, Spieler 1
ui-leave-player-2 = Raus
    .aria-label = Raus, Spieler 2
ui-leave-player-3 = Raus
    .aria-label = Raus, Spieler 3
ui-leave-player-4 = Raus
    .aria-label = Raus, Spieler 4
ui-player-3-s-car =
    .aria-label = Auto von Spieler 3: das vorige
ui-player-3-s-car-2 =
    .aria-label = Auto von Spieler 3: das nächste
ui-player-4-s-car =
    .aria-label = Auto von Spieler 4: das vorige
ui-player-4-s-car-2 =
    .aria-label = Auto von Spieler 4: das nächste
ui-two-to-four-players = Zwei bis vier Spieler, jeder mit dem, womit er fährt.<br>Ein Rennen mit mehreren Spielern bringt keine Münzen und keine Sterne.
ui-top-10 = Top 10
ui-more = Mehr
ui-race-that-lap = Rennen: Fahr gegen diese Runde als Geist, wie bei einem Code von Freunden.<br>Deine eigene schickst du aus den Ergebnissen eines Zeitfahrens.
ui-photo = Foto
ui-watch-replay = Wiederholung
ui-a-race-of-several = Ein Rennen mit mehreren Spielern bringt keine Münzen und keine Sterne.
ui-send-to-the-board = An die Rangliste
ui-your-name = Dein Name
ui-3-to-16-letters =
    .placeholder = 3 bis 16 Zeichen
ui-send = Schicken
ui-replay-controls =
    .aria-label = Steuerung der Wiederholung
ui-replay-timeline =
    .aria-label = Zeitleiste der Wiederholung
ui-one-step-back =
    .aria-label = Einen Schritt zurück
ui-one-step-forward =
    .aria-label = Einen Schritt vor
ui-speed =
    .aria-label = Tempo
ui-quarter-speed = Viertel Tempo
ui-half-speed = Halbes Tempo
ui-normal-speed = Normales Tempo
ui-double-speed = Doppeltes Tempo
ui-four-times-speed = Vierfaches Tempo
ui-hide = Ausblenden
ui-exit = Ende
ui-photo-mode =
    .aria-label = Fotomodus
ui-arrows-move-the-camera = Pfeile: Kamera bewegen · W / S: vor und zurück · Enter: Foto machen · Esc: fertig
ui-take-picture = Foto machen
ui-arrows-w-s-move = Pfeile / W S: Kamera bewegen · Enter: Foto machen · Esc: fertig
ui-camera-left =
    .aria-label = Kamera nach links
ui-camera-right =
    .aria-label = Kamera nach rechts
ui-camera-up =
    .aria-label = Kamera nach oben
ui-camera-down =
    .aria-label = Kamera nach unten
ui-closer = Näher
ui-farther = Weiter weg
ui-replays = Wiederholungen
ui-kept-replays =
    .aria-label = Gespeicherte Wiederholungen
ui-import-a-replay = Wiederholung laden
ui-online-board = Online-Rangliste
ui-online-board-s-address =
    .aria-label = Adresse der Online-Rangliste

board-no-address = Keine Rangliste eingestellt: Trag ihre Adresse unter Optionen → Online-Rangliste ein.
board-bad-address = Die Adresse einer Rangliste ist http:// oder https:// und ein Rechner, zum Beispiel http://127.0.0.1:8787/.
board-bad-name = Ein Name hat 3 bis 16 Buchstaben, Ziffern, Leerzeichen, - oder _.
board-full = Schon { $n } Fahrten warten auf die Rangliste: Diese wird nicht gespeichert.
board-too-long = Diese Fahrt ist zu lang, um auf die Rangliste zu warten.
board-race-said = Rennen gegen den Geist von { $name }, Platz { $place }
board-downloading = Die Runde wird geladen…
board-not-here = Diese Runde lässt sich in dieser Version des Spiels nicht nachfahren.
board-from-rank = Ab Platz { $place }
board-empty = Noch keine Runden auf dieser Rangliste: Sei die Nummer 1!
board-day = Strecke des Tages · { $day } · { $track }
board-reading = Die Rangliste wird geladen…
board-failed-waits = { $why } Deine Fahrt wartet: Sie geht los, sobald die Rangliste antwortet.
board-waits = Deine Fahrt wartet: Sie geht los, sobald die Rangliste antwortet.
board-you-none = Schick eine Zeitfahr-Runde aus ihren Ergebnissen, dann siehst du hier deinen Platz.
board-you-held = Deine Runde wird erst geprüft, bevor sie einen Platz bekommt.
board-you-rank = Du: Platz { $place }
client-offline = Die Rangliste ist gerade nicht erreichbar.
client-server = Die Rangliste hat gerade Probleme. Versuch es später noch mal.
client-answer = Die Rangliste hat etwas geantwortet, das dieses Spiel nicht lesen kann.
client-limit = Zu viele Anfragen: Versuch es in { $s } s noch mal.
client-refused = Die Rangliste hat das abgelehnt ({ $status }).
sync-held = Geschickt: Die Fahrt wird erst geprüft, bevor sie auf die Rangliste kommt.
sync-ranked = Geschickt: Deine Runde steht auf Platz { $place } der Rangliste.
send-sent = Geschickt
send-waiting = Wartet noch
send-what = Das schickt deine Fahrt (jede Taste ab dem Start, Strecke und Auto) und deinen Namen an die Rangliste unter { $base }. Sie fährt sie nach und zeigt allen Name und Runde.
send-sending = Wird geschickt…
send-waits = { $why } Deine Fahrt wartet und geht los, sobald die Rangliste antwortet.
options-board-own = Rangliste dieser Seite
options-board-none = Keine: Adresse eintippen
options-board-saved = Gespeichert.
options-board-saved-desktop = Gespeichert: Das Spielfenster erreicht sie ab dem nächsten Start.
trial-board-said = Online-Rangliste von { $track }

replay-version = Diese Wiederholung stammt aus einer anderen Version des Spiels: Hier läuft sie nicht.
replay-maker = Diese Wiederholung spielt auf einer Strecke aus einer anderen Version des Streckenbauers: Hier läuft sie nicht.
replay-damaged = Diese Wiederholung ist kaputt: Das ist kein Rennen, das das Spiel aufgenommen hat.
replay-misplayed = Diese Wiederholung läuft anders ab als das aufgenommene Rennen, darum wird sie nicht gezeigt.
replays-kind-race = Rennen
replays-kind-champ = Meisterschaft
replays-kind-trial = Zeitfahren
replays-kind-shared = { $n } Spieler
replays-kind-made = Eigene Strecke
replays-row = { $track } · { $kind } · { $date } · { place }
replays-none = Noch keine Wiederholungen: Fahr ein Rennen zu Ende, dann landet es hier.
replays-other-version = Eine Wiederholung aus einer anderen Version des Spiels
replays-watch = Ansehen
replays-keep = Behalten
replays-unkeep = Freigeben
replays-export = Sichern
replays-watch-said = { $what } ansehen
replays-keep-said = { $what } behalten
replays-unkeep-said = { $what } freigeben
replays-export-said = { $what } sichern
replays-kept-max = Höchstens { $n } Wiederholungen bleiben behalten: Gib erst eine frei.
replays-export-failed = Die Datei der Wiederholung konnte nicht gespeichert werden.
replays-imported = Wiederholung geladen: Sie steht ganz oben in der Liste.
replays-saved-to = Wiederholung gespeichert unter { $where }
replays-saved-as = Wiederholung als { $name } in deinen Downloads gespeichert
replay-play = Abspielen
replay-camera-behind = Hinten
replay-camera-high = Hoch hinten
replay-camera-far = Weit hinten
replay-camera-roadside = Straßenrand
replay-camera-said = Kamera: { $camera }
replay-following-said = Folgt: { $who }
replay-what = { $track } · { $speed }×
replay-too-long = Dieses Rennen war zu lang für eine Wiederholung.
picture-saved-to = Foto gespeichert als { $where }
picture-failed-why = Das Foto konnte nicht gespeichert werden: { $why }
picture-saved-as = Foto als { $name } in deinen Downloads gespeichert
picture-failed = Das Foto konnte nicht gespeichert werden.

couple-pad-1 = A am Controller
couple-pad-2 = A am zweiten Controller
couple-pad-3 = A am dritten Controller
couple-pad-4 = A am vierten Controller
couple-press-keys = Drück { $keys } oder { $pad }
couple-press-pad = Drück { $pad }
couple-joined-in = Spieler { $n } ist dabei: { $device }. { $in } Spieler sind dabei.
couple-all-in-more = { $in } Spieler sind dabei: Wählt eure Autos, eine Strecke und dann Start – oder wartet auf mehr.
couple-all-in = { $in } Spieler sind dabei: Wählt eure Autos, eine Strecke und dann Start.
couple-left = Spieler { $n } ist ausgestiegen. { $in ->
        [one] Ein Spieler ist
       *[other] { $in } Spieler sind
    } dabei.
couple-left-moved = Spieler { $n } ist ausgestiegen. Die Spieler danach rücken einen Platz auf. { $in ->
        [one] Ein Spieler ist
       *[other] { $in } Spieler sind
    } dabei.
couple-two-need = Erst müssen zwei Spieler mitmachen.
couple-made-track = { $title }: { $track }
custom-made-track = Eigene Strecke
custom-word-cut = Ein Wort zählt { $max } Buchstaben: Der Rest wurde weggelassen.
custom-from-above-climbs = { $track } von oben, dazu die Steigungen: { $climbs }
custom-hills-said-flat = Hügel: Flach
custom-hills-said-rolling = Hügel: Wellig
custom-hills-said-mountains = Berge
custom-hills-said-flat-aloud = flach
custom-hills-said-rolling-aloud = wellig
custom-hills-said-mountains-aloud = Berge
