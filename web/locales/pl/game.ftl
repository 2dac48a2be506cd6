# Kelvo Dashmere po polsku.

## Teksty strony

ui-loading = Wczytywanie…
ui-play = GRAJ
ui-arrow-keys-to-drive = Strzałki do jazdy · Spacja na nitro
ui-play-2 = Graj
ui-garage = Garaż
ui-how-to-play = Jak grać
ui-options = Opcje
ui-quit = Wyjdź
ui-continue-championship = Graj dalej w mistrzostwa
ui-easy = Łatwy
ui-abandon = Przerwij
ui-championship-trophies =
    .aria-label = Puchary mistrzostw
ui-track-of-the-day = Trasa dnia
ui-choose-a-track = Wybierz trasę
ui-back = Wróć
ui-difficulty = Poziom
ui-medium = Średni
ui-hard = Trudny
ui-time-trial = Na czas
ui-championship = Mistrzostwa
ui-six-races = Sześć wyścigów
ui-custom-track = Twoja trasa
ui-top-3-unlocks-the = Pierwsza trójka otwiera kolejną trasę.<br>Trudniej = więcej monet!
ui-top-speed = Prędkość
ui-acceleration = Przyspieszenie
ui-handling = Prowadzenie
ui-select = Wybierz
ui-collect-coins-in-races = Zbieraj monety w wyścigach i kupuj szybsze auta.
ui-keyboard = Klawiatura
ui-gamepad = Pad
ui-touch = Dotyk
ui-or = /
ui-accelerate = Gaz
ui-brake = Hamulec
ui-steer = Skręt
ui-nitro-boost = Zastrzyk nitro
ui-pause = Pauza
ui-race-3-laps-against = Przejedź 3 okrążenia z 5 rywalami. Łap <b class="gold">monety</b> i <b class="cyan">butelki nitro</b>, trzymaj się drogi i nie wpadaj na inne auta.
ui-1st-place-2nd-3rd = 1. miejsce = ★★★ · 2. = ★★ · 3. = ★
ui-pick-easy-medium-or = Na ekranie tras wybierz <b>Łatwy</b>, <b>Średni</b> albo <b>Trudny</b>. Każdy poziom ma własne gwiazdki, a trudniejsze wyścigi dają więcej monet w nagrodę.
ui-got-it = Jasne!
ui-sound-effects = Dźwięki
ui-sound-effects-2 =
    .aria-label = Efekty dźwiękowe
ui-music = Muzyka
ui-music-2 =
    .aria-label = Muzyka
ui-reduced-motion = Mniej ruchu
ui-reduced-motion-2 =
    .aria-label = Mniej ruchu
ui-auto-accelerate = Sam przyspiesza
ui-auto-accelerate-2 =
    .aria-label = Sam przyspiesza
ui-controls = Sterowanie
ui-change = Zmień
ui-full-screen-f11 = Pełny ekran <small>(F11)</small>
ui-toggle = Przełącz
ui-reset-progress = Wyczyść postępy
ui-reset = Wyczyść
ui-export-progress = Zapisz postępy
ui-import-progress = Wczytaj postępy
ui-replace = Zastąp
ui-cancel = Anuluj
ui-ok = OK
ui-done = Gotowe
ui-reset-to-defaults = Jak na początku
ui-pick-a-key-or = Wybierz klawisz albo przycisk, a potem naciśnij nowy.<br>Escape anuluje; zawsze pauzuje i cofa.
ui-got-a-friend-s = Masz kod od kolegi?
ui-race-a-challenge = Podejmij wyzwanie
ui-three-laps-alone-against = Trzy okrążenia w pojedynkę z duchem twojego najlepszego okrążenia.<br>Jazda na czas nie daje monet.
ui-player-1-s-car =
    .aria-label = Auto gracza 1: poprzednie
ui-player-1-s-car-2 =
    .aria-label = Auto gracza 1: następne
ui-player-2-s-car =
    .aria-label = Auto gracza 2: poprzednie
ui-player-2-s-car-2 =
    .aria-label = Auto gracza 2: następne
ui-track-the-one-before =
    .aria-label = Trasa: poprzednia
ui-track-the-next =
    .aria-label = Trasa: następna
ui-start = Start
ui-your-word = Twoje słowo
ui-random = Losuj
ui-your-recent-tracks =
    .aria-label = Twoje ostatnie trasy
ui-the-same-word-and = To samo słowo i te same wybory dają tę samą drogę na każdym komputerze. Ścigaj się na niej albo jedź na czas i wyślij koledze kod swojego najlepszego okrążenia.
ui-copy-code = Kopiuj kod
ui-race = Wyścig
ui-pause-button = II
    .title = Pauza
ui-paused = Pauza
ui-resume = Dalej
ui-restart = Od nowa
ui-main-menu = Menu główne
ui-1st-place = 1. miejsce!
ui-position = Miejsce
ui-race-time = Czas
ui-coins-collected = Zebrane monety
ui-placement-bonus = Nagroda za miejsce
ui-menu = Menu
ui-retry = Jeszcze raz
ui-next-track = Następna trasa
ui-track-select = Trasy
ui-rematch = Rewanż
ui-copy-challenge-code = Kopiuj kod wyzwania
ui-race-your-best-lap = Pokonaj swoje okrążenie
ui-retry-the-challenge = Spróbuj jeszcze raz
ui-standings = Tabela
ui-pos = Poz.
ui-driver = Kierowca
ui-last-race = Ostatni
ui-points = Punkty
ui-move = Zmiana
ui-quit-championship = Wyjdź z mistrzostw
ui-next-race = Następny wyścig
ui-podium = Podium
ui-progress-could-not-be = Nie udało się zapisać postępów
ui-turn-your-device-sideways = Obróć urządzenie, żeby widzieć wszystko!
ui-championship-under-way =
    .aria-label = Trwają mistrzostwa
ui-difficulty-2 =
    .aria-label = Poziom
ui-effects-volume =
    .aria-label = Głośność efektów
ui-music-volume =
    .aria-label = Głośność muzyki
ui-progress-file =
    .aria-label = Plik postępów
ui-paste-a-challenge-code =
    .placeholder = Wklej kod wyzwania (KD1-…)
ui-type-any-word =
    .placeholder = Wpisz dowolne słowo
ui-the-track-from-above =
    .aria-label = Trasa z góry
ui-challenge-code =
    .aria-label = Kod wyzwania

## To, co widać nad wyścigiem

place = { $rank }.
hud-pos = POZ.
hud-kmh = km/h
hud-lap = OKR. { $lap }/{ $laps }
hud-lap-call = OKRĄŻENIE { $lap }
hud-final-lap = OSTATNIE OKRĄŻENIE!
hud-nitro-pickup = NITRO!
hud-new-best-lap = REKORD OKRĄŻENIA!
hud-finish = META!
hud-go = START!
hud-off-road = Wracaj na drogę!
hud-boost = TURBO!
hud-best-lap = NAJLEPSZE OKR.
hud-time-trial = NA CZAS
hud-challenge = WYZWANIE { $time }
hud-diff-easy = ŁATWY
hud-diff-medium = ŚREDNI
hud-diff-hard = TRUDNY
hud-nitro-key = NITRO · { $key }
hud-nitro-tap = NITRO · DOTKNIJ
hud-nitro = NITRO

## Słowa ze wszystkich ekranów

diff-easy = Łatwy
diff-medium = Średni
diff-hard = Trudny
plus = +{ $n }
points = { $n ->
        [one] { $n } punkt
        [few] { $n } punkty
        [many] { $n } punktów
       *[other] { $n } punktu
    }
screen-splash = Kelvo Dashmere
screen-menu = Menu główne
screen-replay = Powtórka
screen-photo = Tryb zdjęć
start-hint-touch = Dotykaj przycisków na ekranie, żeby jechać · NITRO na przyspieszenie
start-hint-keys = { $keys } do jazdy · { $nitro } na nitro
said-lap = { $who }Okrążenie { $lap } z { $laps }, { place } miejsce

## Trasy i ich karty

levels-best = Najlepszy czas: { $time }
levels-locked = Skończ w pierwszej trójce na trasie { $before }, żeby otworzyć { $track }
card-said = , trasa { $n },{" "}
card-said-locked = , trasa { $n }, zamknięta,{" "}
card-said-stars = , trasa { $n }, gwiazdki: { $stars } z 3,{" "}

## Wyniki

results-place = { place } miejsce!
results-race-over = Koniec wyścigu
results-position = { place } z { $of }
results-new-best = Nowy rekord na trasie { $track }!
results-unlocked = Nowa trasa otwarta: { $track }!
results-no-stars = Skończ w pierwszej trójce, a dostaniesz gwiazdki!
results-champion = Mistrz Kelvo Dashmere!
results-said = { $title }. { place } z { $of }, czas { $time }. { $line }

## Garaż

garage-selected = Wybrane
garage-buy = Kup za { $price }
garage-need = Brakuje { $n ->
        [one] { $n } monety
       *[other] { $n } monet
    }
garage-prev = Poprzednie auto
garage-next = Następne auto
garage-top-speed = Prędkość

## Mistrzostwa

champ-continue = Graj dalej w mistrzostwa: wyścig { $race } z { $races }
champ-sure = Na pewno?
champ-loss-warning = Stracisz swoje miejsce w tabeli
champ-sub-continue = Dalej: wyścig { $race } z { $races }
champ-sub-locked = Zamknięte
champ-sub-best = Najlepiej: { $trophy }
champ-said-season = Trwające mistrzostwa są na poziomie { $diff }.
champ-said-best = Najlepiej na poziomie { $diff }: { $trophy } puchar.
champ-abandoned = Mistrzostwa przerwane
champ-menu-diff = Poziom: { $diff }
champ-no-trophy = Jeszcze nic
champ-locked = Otwórz wszystkie sześć tras na poziomie { $diff }
champ-banner = Mistrzostwa · Wyścig { $race } z { $races }
trophy-gold = Złoto
trophy-silver = Srebro
trophy-bronze = Brąz
trophy-said-gold = złoty
trophy-said-silver = srebrny
trophy-said-bronze = brązowy
driver-you = Ty
standings-up = w górę o { $n }
standings-down = w dół o { $n }
standings-same = bez zmian
standings-none-yet = jeszcze nic
standings-sub-final = { $diff } · wszystkie wyścigi ({ $races }) za nami
standings-sub-first = { $diff } · { $races } wyścigów, po jednym na każdej trasie · pierwszy: { $track }
standings-sub-next = { $diff } · po wyścigu { $race } z { $races } · następny: { $track }
standings-bump = { $name } prowadził po wyścigu { $race } i od teraz jedzie trochę mocniej.
standings-no-season = Nie trwają żadne mistrzostwa
standings-final = Tabela końcowa
standings-to-podium = Na podium
standings-start-1 = Start wyścigu 1
standings-said-you = Jesteś na { place } miejscu z { $points ->
        [one] { $points } punktem
       *[other] { $points } punktami
    }.
podium-place-said = { place }:{" "}
podium-sub = Mistrzostwa, poziom { $diff }
podium-champion = Mistrz!
podium-won-gold = Złoty puchar! +{ $coins } { $coins ->
        [one] moneta
        [few] monety
       *[many] monet
    }
podium-won-silver = Srebrny puchar! +{ $coins } { $coins ->
        [one] moneta
        [few] monety
       *[many] monet
    }
podium-won-bronze = Brązowy puchar! +{ $coins } { $coins ->
        [one] moneta
        [few] monety
       *[many] monet
    }
podium-best = Twój najlepszy wynik na poziomie { $diff }
podium-best-stays = Twój najlepszy wynik na poziomie { $diff } to nadal { $trophy }
podium-no-trophy = Zająłeś { place } miejsce: tym razem bez pucharu
podium-top-three = Pierwsza trójka dostaje puchar i monety w nagrodę

## Jazda na czas

trial-best-lap = Rekord: { $time } · { $car }
trial-best-lap-none = Rekord: jeszcze brak
trial-copy-said = Kopiuj kod wyzwania twojego najlepszego okrążenia na trasie { $track }
trial-copied-track = Skopiowano kod twojego okrążenia na trasie { $track }! Wyślij go koledze.
trial-not-unlocked = Jeszcze zamknięta dla wyścigów · ta jazda nie zapisze okrążenia
tresults-best-mark = ★ rekord
tresults-lap = Okrążenie { $lap }
tresults-total = Razem
tresults-locked = Jeszcze zamknięta dla wyścigów: okrążenie tutaj nie zostanie zapisane.
tresults-too-long = To okrążenie było za długie, żeby zapisać je jako ducha.
tresults-new-best = Nowe najlepsze okrążenie! { $time } bije { $before }
tresults-first-best = Pierwsze najlepsze okrążenie: { $time }
tresults-best-stays = Najlepsze okrążenie to nadal { $time } ({ $gap })
tresults-challenge-beaten = {" "}· Wyzwanie pokonane o { $gap }!
tresults-challenge-stands = {" "}· Wyzwanie wciąż stoi: { $gap }
tresults-record = Nowy rekord!
tresults-no-lap = Na tej trasie nie ma jeszcze zapisanego okrążenia.
tresults-copied = Skopiowano kod wyzwania! Wyślij go koledze.
copy-not-allowed = Tutaj nie da się kopiować: naciśnij Ctrl+C, żeby skopiować zaznaczony kod.
code-empty = Najpierw wklej kod wyzwania.
code-not-code = W tym tekście nie ma kodu wyzwania: kod zaczyna się od { $a } albo { $b }.
code-two = W tym tekście są dwa różne kody wyzwań: wklej tylko ten, na który chcesz jechać.
code-version = Ten kod wyzwania pochodzi z innej wersji gry (ta jeździ na kodach zaczynających się od { $a } albo { $b }), więc nie da się go tu przejechać.
code-damaged = Ten kod wyzwania jest uszkodzony. Skopiuj go jeszcze raz, w całości, i wklej tutaj.
code-too-long = Ten tekst jest o wiele za długi jak na kod wyzwania.
code-generator = Ten kod wyzwania jest do trasy zrobionej w nowszej wersji gry: zaktualizuj grę, żeby na nim pojechać.

## Opcje, plik postępów i pauza

options-language = Język
options-reset-done = Gotowe!
export-failed = Nie udało się zapisać pliku postępów.
export-saved-to = Postępy zapisane w { $where }
export-saved-as = Postępy zapisane jako { $name } w pobranych plikach
import-not-ours = Ten plik to nie są postępy z Kelvo Dashmere.
import-too-big = Ten plik jest o wiele za duży jak na postępy.
import-too-much = W tym pliku jest więcej, niż mieszczą postępy, więc nie da się go wczytać.
import-not-text = W tym pliku jest uszkodzony tekst (pół znaku), więc nie da się go wczytać.
import-empty = Ten plik jest pusty.
import-holds = { $stars ->
        [one] { $stars } gwiazdka
        [few] { $stars } gwiazdki
        [many] { $stars } gwiazdek
       *[other] { $stars } gwiazdki
    }, { $coins ->
        [one] { $coins } moneta
        [few] { $coins } monety
        [many] { $coins } monet
       *[other] { $coins } monety
    }, { $cars ->
        [one] { $cars } auto
        [few] { $cars } auta
        [many] { $cars } aut
       *[other] { $cars } auta
    }
import-holds-laps = { import-holds }, najlepsze okrążenia na { $laps ->
        [one] { $laps } trasie
       *[other] { $laps } trasach
    }
import-question = Zastąpić twoje monety, gwiazdki, auta, najlepsze czasy i okrążenia tymi z pliku? Twoje ustawienia zostaną.
import-ask = W tym pliku jest: { $what }. { $question }
import-done = Postępy wczytane.
import-cancelled = Nic się nie zmieniło.
pause-pad-lost = Pad odłączony: podłącz go z powrotem albo graj dalej na innym.

## Słowa na przełączniku

toggle-on = WŁ.
toggle-off = WYŁ.

## Czynności i nazwy klawiszy i przycisków

action-up = Gaz
action-down = Hamulec
action-left = W lewo
action-right = W prawo
action-nitro = Nitro
action-pause = Pauza
key-space = SPACJA
key-enter = ENTER
key-backspace = BACKSPACE
key-caps = CAPS
key-none = brak
key-arrow-up = Strzałka w górę
key-arrow-down = Strzałka w dół
key-arrow-left = Strzałka w lewo
key-arrow-right = Strzałka w prawo
button-back = Back
button-start = Start
button-left-stick = wciśnięcie lewej gałki
button-right-stick = wciśnięcie prawej gałki
button-dpad-up = krzyżak w górę
button-dpad-down = krzyżak w dół
button-dpad-left = krzyżak w lewo
button-dpad-right = krzyżak w prawo
button-home = Home
button-other = przycisk { $n }
touch-nitro = NITRO

## Sterowanie

controls-whose = Czyje klawisze
controls-player-1 = Gracz 1
controls-player-2 = Gracz 2
controls-keyboard = Klawiatura
controls-gamepad = Pad
controls-player-2-keys = Klawisze gracza 2
controls-every-gamepad = Każdy pad
controls-pause-and-esc = { $action } (i ESC)
controls-press-key = Naciśnij klawisz…
controls-press-button = Naciśnij przycisk…
controls-slot-key = { $action }, klawisz { $slot }: { $what }
controls-slot-key-2 = { $action }, klawisz { $slot } gracza 2: { $what }
controls-slot-button = { $action }, przycisk pada { $slot }: { $what }
controls-waiting = czekam
controls-page-2 = Klawisze gracza 2, do gry we dwóch na jednej klawiaturze. W wyścigu we dwóch należą tylko do gracza 2.
controls-ask-key = { $action }: naciśnij nowy klawisz. Escape anuluje.
controls-ask-button = { $action }: naciśnij nowy przycisk na padzie. Escape anuluje.
controls-nothing-pressed = Nic nie naciśnięto; nic się nie zmieniło.
controls-defaults = Klawisze i przyciski są znowu jak na początku.
controls-cancelled = Anulowano; nic się nie zmieniło.
controls-own-job = { $key } ma już swoje zadanie; wybierz inny klawisz.
controls-that-key = TEN KLAWISZ
controls-needs-own-key = { $action } potrzebuje własnego klawisza; nic się nie zmieniło.
controls-needs-own-button = { $action } potrzebuje własnego przycisku; nic się nie zmieniło.
controls-p1-needs = W wyścigu we dwóch gracz 1 potrzebuje klawisza do akcji { $action }; nic się nie zmieniło.
controls-bound = { $action }: { $key }.
controls-swapped = { $key } należał do akcji { $other }, która teraz dostaje { $takes }.
controls-p1-left = W wyścigu we dwóch klawisze gracza 2 nie zostawiają graczowi 1 żadnego do akcji { $action }.

## Twoja trasa i trasa dnia

custom-title = Twoja trasa
custom-theme = Świat
custom-length = Długość
custom-bends = Zakręty
custom-hills = Górki
custom-theme-word = Ze słowa
custom-theme-meadow = Łąka
custom-theme-beach = Plaża
custom-theme-canyon = Kanion
custom-theme-snow = Śnieg
custom-theme-autumn = Jesień
custom-theme-city = Miasto
custom-length-short = Krótka
custom-length-medium = Średnia
custom-length-long = Długa
custom-twist-gentle = Łagodne
custom-twist-twisty = Kręte
custom-twist-wild = Szalone
custom-hills-flat = Płasko
custom-hills-rolling = Pagórki
custom-hills-mountains = Góry
custom-recent = Ostatnie
custom-none = Wpisz słowo, a powstanie trasa
custom-any-word = Dowolne słowo do { $max } liter: to samo słowo daje każdemu tę samą drogę.
custom-best = Najlepszy czas { $time } · Najlepsze okrążenie { $lap }
custom-lap-about = Okrążenie ok. { $s } s · rywale jak na { $like }
day-title = Trasa dnia
day-today = { $date }: dziś ta sama droga dla wszystkich.
day-recipe = Długość: { $length } · Zakręty: { $twist } · { $hills }
day-every-day = Nowa droga każdego dnia o północy (UTC). Twoje ostatnie siedem dni zachowuje najlepsze czasy i okrążenia.
day-last-days = Twoje ostatnie dni
day-not-raced = Dziś jeszcze nie jechałeś
day-card-said = Trasa dnia: { $track }, { $best }

## Dwóch graczy

couple-gamepad = Pad { $n }
couple-keyboard = Klawiatura: { $steer }, nitro { $nitro }
couple-or = { $a } lub { $b }
couple-not-joined = Jeszcze nie dołączył
couple-joined = Gracz { $n } dołączył: { $device }.
couple-buy-more = Kup więcej aut w garażu, żeby wybrać inne.
couple-join-first = Gracz { $n }: najpierw dołącz.
cresults-tie = Remis!
cresults-wins = Wygrywa { $who }!
cresults-tie-said = Remis
cresults-wins-said = Wygrywa { $who }
cresults-player-said = { $who } { place }, czas { $time }
cresults-said = { $title }. { $players }. Wyścig kilku graczy nie daje monet ani gwiazdek.

## Ranking online, powtórki i zdjęcia, ekran graczy

ui-2-4-players = 2-4 graczy
ui-2-4-players-needs = 2-4 graczy: klawiatura albo dwa pady
ui-board = Ranking
ui-board-of-the-day = Ranking
    .aria-label = Ranking trasy dnia
ui-players = Gracze
ui-leave-player-1 = Wyjdź
    .aria-label = Wyjdź, gracz 1
ui-leave-player-2 = Wyjdź
    .aria-label = Wyjdź, gracz 2
ui-leave-player-3 = Wyjdź
    .aria-label = Wyjdź, gracz 3
ui-leave-player-4 = Wyjdź
    .aria-label = Wyjdź, gracz 4
ui-player-3-s-car =
    .aria-label = Auto gracza 3: poprzednie
ui-player-3-s-car-2 =
    .aria-label = Auto gracza 3: następne
ui-player-4-s-car =
    .aria-label = Auto gracza 4: poprzednie
ui-player-4-s-car-2 =
    .aria-label = Auto gracza 4: następne
ui-two-to-four-players = Od dwóch do czterech graczy, każdy z tym, czym będzie jechał.<br>Wyścig kilku graczy nie daje monet ani gwiazdek.
ui-top-10 = Top 10
ui-more = Więcej
ui-race-that-lap = Wyścig: to okrążenie jako duch, tak jak kod od kolegi.<br>Swoje wyślesz z wyników jazdy na czas.
ui-photo = Zdjęcie
ui-watch-replay = Powtórka
ui-a-race-of-several = Wyścig kilku graczy nie daje monet ani gwiazdek.
ui-send-to-the-board = Wyślij do rankingu
ui-your-name = Twoje imię
ui-3-to-16-letters =
    .placeholder = Od 3 do 16 znaków
ui-send = Wyślij
ui-replay-controls =
    .aria-label = Sterowanie powtórką
ui-replay-timeline =
    .aria-label = Oś czasu powtórki
ui-one-step-back =
    .aria-label = Krok wstecz
ui-one-step-forward =
    .aria-label = Krok naprzód
ui-speed =
    .aria-label = Prędkość
ui-quarter-speed = Ćwierć prędkości
ui-half-speed = Pół prędkości
ui-normal-speed = Zwykła prędkość
ui-double-speed = Podwójna prędkość
ui-four-times-speed = Poczwórna prędkość
ui-hide = Ukryj
ui-exit = Wyjdź
ui-photo-mode =
    .aria-label = Tryb zdjęć
ui-arrows-move-the-camera = Strzałki: ruch kamery · W / S: bliżej i dalej · Enter: zrób zdjęcie · Esc: gotowe
ui-take-picture = Zrób zdjęcie
ui-arrows-w-s-move = Strzałki / W S: ruch kamery · Enter: zrób zdjęcie · Esc: gotowe
ui-camera-left =
    .aria-label = Kamera w lewo
ui-camera-right =
    .aria-label = Kamera w prawo
ui-camera-up =
    .aria-label = Kamera w górę
ui-camera-down =
    .aria-label = Kamera w dół
ui-closer = Bliżej
ui-farther = Dalej
ui-replays = Powtórki
ui-kept-replays =
    .aria-label = Zachowane powtórki
ui-import-a-replay = Wczytaj powtórkę
ui-online-board = Ranking online
ui-online-board-s-address =
    .aria-label = Adres rankingu online

board-no-address = Nie ustawiono rankingu: wpisz jego adres w Opcje → Ranking online.
board-bad-address = Adres rankingu to http:// albo https:// i serwer, na przykład http://127.0.0.1:8787/.
board-bad-name = Imię ma od 3 do 16 liter, cyfr, spacji, - albo _.
board-full = Na ranking czeka już { $n ->
        [one] { $n } przejazd
        [few] { $n } przejazdy
       *[other] { $n } przejazdów
    }: ten nie zostanie zapisany.
board-too-long = Ten przejazd jest za długi, żeby czekać na ranking.
board-race-said = Wyścig z duchem gracza { $name }, miejsce { $place }
board-downloading = Pobieram to okrążenie…
board-not-here = Tego okrążenia nie da się odtworzyć w tej wersji gry.
board-from-rank = Od miejsca { $place }
board-empty = W tym rankingu nie ma jeszcze okrążeń: bądź pierwszy!
board-day = Trasa dnia · { $day } · { $track }
board-reading = Wczytuję ranking…
board-failed-waits = { $why } Twój przejazd czeka na wysłanie: pójdzie, gdy ranking odpowie.
board-waits = Twój przejazd czeka na wysłanie: pójdzie, gdy ranking odpowie.
board-you-none = Wyślij okrążenie z wyników jazdy na czas, a zobaczysz tu swoje miejsce.
board-you-held = Twoje okrążenie czeka na sprawdzenie przez moderatora.
board-you-rank = Ty: miejsce { $place }
client-offline = Nie można się teraz połączyć z rankingiem.
client-server = Ranking ma kłopoty; spróbuj później.
client-answer = Ranking odpowiedział czymś, czego ta gra nie umie odczytać.
client-limit = Za dużo zapytań: spróbuj znowu za { $s } s.
client-refused = Ranking tego nie przyjął ({ $status }).
sync-held = Wysłano: moderator sprawdzi ten przejazd, zanim trafi do rankingu.
sync-ranked = Wysłano: twoje okrążenie jest na { $place }. miejscu w rankingu.
send-sent = Wysłano do rankingu
send-waiting = Czeka na wysłanie
send-what = Wyślesz swój przejazd (każdy klawisz od startu, trasę i auto) i swoje imię do rankingu pod adresem { $base }, który odtworzy przejazd i pokaże wszystkim imię i okrążenie.
send-sending = Wysyłam…
send-waits = { $why } Twój przejazd czeka i pójdzie, gdy ranking odpowie.
options-board-own = Ranking tej strony
options-board-none = Brak: wpisz adres
options-board-saved = Zapisano.
options-board-saved-desktop = Zapisano: okno gry połączy się z nim po następnym uruchomieniu.
trial-board-said = Ranking online trasy { $track }

replay-version = Ta powtórka pochodzi z innej wersji gry: tutaj jej nie obejrzysz.
replay-maker = Ta powtórka jest z trasy zrobionej w innej wersji kreatora tras: tutaj jej nie obejrzysz.
replay-damaged = Ta powtórka jest uszkodzona: to nie jest wyścig nagrany przez grę.
replay-misplayed = Ta powtórka nie odtwarza nagranego wyścigu, więc nie jest pokazywana.
replays-kind-race = Wyścig
replays-kind-champ = Mistrzostwa
replays-kind-trial = Na czas
replays-kind-shared = Graczy: { $n }
replays-kind-made = Twoja trasa
replays-row = { $track } · { $kind } · { $date } · { place }
replays-none = Nie ma jeszcze powtórek: skończ wyścig, a trafi tutaj.
replays-other-version = Powtórka z innej wersji gry
replays-watch = Oglądaj
replays-keep = Zachowaj
replays-unkeep = Odznacz
replays-export = Eksportuj
replays-watch-said = Oglądaj: { $what }
replays-keep-said = Zachowaj: { $what }
replays-unkeep-said = Odznacz: { $what }
replays-export-said = Eksportuj: { $what }
replays-kept-max = Można zachować najwyżej { $n } powtórek: najpierw odznacz jedną.
replays-export-failed = Nie udało się zapisać pliku powtórki.
replays-imported = Wczytano powtórkę: jest pierwsza na liście.
replays-saved-to = Powtórka zapisana w { $where }
replays-saved-as = Powtórka zapisana jako { $name } w pobranych plikach
replay-play = Odtwórz
replay-camera-behind = Z tyłu
replay-camera-high = Z tyłu, wysoko
replay-camera-far = Z tyłu, daleko
replay-camera-roadside = Pobocze
replay-camera-said = Kamera: { $camera }
replay-following-said = Śledzi: { $who }
replay-what = { $track } · { $speed }×
replay-too-long = Ten wyścig był za długi, żeby zachować powtórkę.
picture-saved-to = Zdjęcie zapisane jako { $where }
picture-failed-why = Nie udało się zapisać zdjęcia: { $why }
picture-saved-as = Zdjęcie zapisane jako { $name } w pobranych plikach
picture-failed = Nie udało się zapisać zdjęcia.

couple-pad-1 = A na padzie
couple-pad-2 = A na drugim padzie
couple-pad-3 = A na trzecim padzie
couple-pad-4 = A na czwartym padzie
couple-press-keys = Naciśnij { $keys } albo { $pad }
couple-press-pad = Naciśnij { $pad }
couple-joined-in = Gracz { $n } dołączył: { $device }. Jest was { $in }.
couple-all-in-more = Jest was { $in }: wybierzcie auta, trasę i Start albo poczekajcie na innych.
couple-all-in = Jest was { $in }: wybierzcie auta, trasę i Start.
couple-left = Gracz { $n } wyszedł. { $in ->
        [one] Został jeden gracz
        [few] Zostali { $in } gracze
       *[other] Zostało { $in } graczy
    }.
couple-left-moved = Gracz { $n } wyszedł. Następni przesunęli się o miejsce. { $in ->
        [one] Został jeden gracz
        [few] Zostali { $in } gracze
       *[other] Zostało { $in } graczy
    }.
couple-two-need = Najpierw muszą dołączyć dwie osoby.
couple-made-track = { $title }: { $track }
custom-made-track = Twoja trasa
custom-word-cut = Słowo liczy się do { $max } liter: resztę pominięto.
custom-from-above-climbs = { $track } z góry i jej podjazdy: { $climbs }
custom-hills-said-flat = Płaska droga
custom-hills-said-rolling = Pagórki
custom-hills-said-mountains = Góry
custom-hills-said-flat-aloud = płasko
custom-hills-said-rolling-aloud = pagórki
custom-hills-said-mountains-aloud = góry
