# Kelvo Dashmere in italiano.

## I testi della pagina

ui-loading = Caricamento…
ui-play = GIOCA
ui-arrow-keys-to-drive = Frecce per guidare · Spazio per il nitro
ui-play-2 = Gioca
ui-garage = Garage
ui-how-to-play = Come si gioca
ui-options = Opzioni
ui-quit = Esci
ui-continue-championship = Continua il campionato
ui-easy = Facile
ui-abandon = Abbandona
ui-championship-trophies =
    .aria-label = Coppe del campionato
ui-track-of-the-day = Pista del giorno
ui-choose-a-track = Scegli una pista
ui-back = Indietro
ui-difficulty = Livello
ui-medium = Media
ui-hard = Difficile
ui-time-trial = Cronometro
ui-championship = Campionato
ui-six-races = Sei gare
ui-custom-track = Crea pista
ui-top-3-unlocks-the = Nei primi 3 sblocchi la pista dopo.<br>Più difficile = più monete di premio!
ui-top-speed = Velocità
ui-acceleration = Accelerazione
ui-handling = Tenuta
ui-select = Scegli
ui-collect-coins-in-races = Raccogli monete nelle gare per comprare auto più veloci.
ui-keyboard = Tastiera
ui-gamepad = Controller
ui-touch = Touch
ui-or = o
ui-accelerate = Accelera
ui-brake = Frena
ui-steer = Sterza
ui-nitro-boost = Spinta nitro
ui-pause = Pausa
ui-race-3-laps-against = Fai 3 giri contro 5 avversari. Prendi <b class="gold">monete</b> e <b class="cyan">bottiglie di nitro</b>, resta sulla strada e non sbattere contro le altre auto.
ui-1st-place-2nd-3rd = 1º posto = ★★★ · 2º = ★★ · 3º = ★
ui-pick-easy-medium-or = Scegli <b>Facile</b>, <b>Media</b> o <b>Difficile</b> nella schermata delle piste. Ogni difficoltà ha le sue stelle, e le gare più difficili danno più monete di premio.
ui-got-it = Capito!
ui-sound-effects = Effetti sonori
ui-sound-effects-2 =
    .aria-label = Effetti sonori
ui-music = Musica
ui-music-2 =
    .aria-label = Musica
ui-reduced-motion = Meno movimento
ui-reduced-motion-2 =
    .aria-label = Meno movimento
ui-auto-accelerate = Accelera da sola
ui-auto-accelerate-2 =
    .aria-label = Accelera da sola
ui-controls = Comandi
ui-change = Cambia
ui-full-screen-f11 = Schermo intero <small>(F11)</small>
ui-toggle = Cambia
ui-reset-progress = Cancella i progressi
ui-reset = Cancella
ui-export-progress = Salva i progressi
ui-import-progress = Carica i progressi
ui-replace = Sostituisci
ui-cancel = Annulla
ui-ok = OK
ui-done = Fatto
ui-reset-to-defaults = Come all'inizio
ui-pick-a-key-or = Scegli un tasto o un pulsante, poi premi quello nuovo.<br>Esc annulla; mette sempre in pausa e torna indietro.
ui-got-a-friend-s = Hai il codice di un amico?
ui-race-a-challenge = Corri una sfida
ui-three-laps-alone-against = Tre giri da solo contro il fantasma del tuo giro migliore.<br>A cronometro non si vincono monete.
ui-player-1-s-car =
    .aria-label = Auto del giocatore 1: quella prima
ui-player-1-s-car-2 =
    .aria-label = Auto del giocatore 1: quella dopo
ui-player-2-s-car =
    .aria-label = Auto del giocatore 2: quella prima
ui-player-2-s-car-2 =
    .aria-label = Auto del giocatore 2: quella dopo
ui-track-the-one-before =
    .aria-label = Pista: quella prima
ui-track-the-next =
    .aria-label = Pista: quella dopo
ui-start = Via
ui-your-word = La tua parola
ui-random = A caso
ui-your-recent-tracks =
    .aria-label = Le tue ultime piste
ui-the-same-word-and = La stessa parola e le stesse scelte fanno la stessa strada su ogni computer. Corrici, oppure fai una gara a cronometro e manda a un amico il codice del tuo giro migliore.
ui-copy-code = Copia il codice
ui-race = Gara
ui-pause-button = II
    .title = Pausa
ui-paused = In pausa
ui-resume = Continua
ui-restart = Ricomincia
ui-main-menu = Menu principale
ui-1st-place = 1º posto!
ui-position = Posizione
ui-race-time = Tempo
ui-coins-collected = Monete raccolte
ui-placement-bonus = Premio posizione
ui-menu = Menu
ui-retry = Riprova
ui-next-track = Pista dopo
ui-track-select = Piste
ui-rematch = Rivincita
ui-copy-challenge-code = Copia il codice sfida
ui-race-your-best-lap = Sfida il tuo giro migliore
ui-retry-the-challenge = Riprova la sfida
ui-standings = Classifica
ui-pos = Pos.
ui-driver = Pilota
ui-last-race = Ultima
ui-points = Punti
ui-move = Salto
ui-quit-championship = Lascia il campionato
ui-next-race = Gara dopo
ui-podium = Podio
ui-progress-could-not-be = Non è stato possibile salvare i progressi
ui-turn-your-device-sideways = Gira il dispositivo per vedere tutto!
ui-championship-under-way =
    .aria-label = Campionato in corso
ui-difficulty-2 =
    .aria-label = Difficoltà
ui-effects-volume =
    .aria-label = Volume degli effetti
ui-music-volume =
    .aria-label = Volume della musica
ui-progress-file =
    .aria-label = File dei progressi
ui-paste-a-challenge-code =
    .placeholder = Incolla un codice sfida (KD1-…)
ui-type-any-word =
    .placeholder = Scrivi una parola
ui-the-track-from-above =
    .aria-label = La pista vista dall'alto
ui-challenge-code =
    .aria-label = Codice sfida

## Quello che si vede sopra la gara

place = { $rank }º
hud-pos = POS
hud-kmh = km/h
hud-lap = GIRO { $lap }/{ $laps }
hud-lap-call = GIRO { $lap }
hud-final-lap = ULTIMO GIRO!
hud-nitro-pickup = NITRO!
hud-new-best-lap = GIRO RECORD!
hud-finish = ARRIVO!
hud-go = VIA!
hud-off-road = Torna sulla strada!
hud-boost = TURBO!
hud-best-lap = GIRO MIGLIORE
hud-time-trial = CRONOMETRO
hud-challenge = SFIDA { $time }
hud-diff-easy = FACILE
hud-diff-medium = MEDIA
hud-diff-hard = DIFFICILE
hud-nitro-key = NITRO · { $key }
hud-nitro-tap = NITRO · TOCCA
hud-nitro = NITRO

## Parole di tutte le schermate

diff-easy = Facile
diff-medium = Media
diff-hard = Difficile
plus = +{ $n }
points = { $n ->
        [one] { $n } punto
       *[other] { $n } punti
    }
screen-splash = Kelvo Dashmere
screen-menu = Menu principale
screen-replay = Replay
screen-photo = Modalità foto
start-hint-touch = Tocca i pulsanti sullo schermo per guidare · NITRO per la spinta
start-hint-keys = { $keys } per guidare · { $nitro } per il nitro
said-lap = { $who }Giro { $lap } di { $laps }, { place } posto

## Le piste e le loro schede

levels-best = Tempo migliore: { $time }
levels-locked = Arriva nei primi 3 su { $before } per sbloccare { $track }
card-said = , pista { $n },{" "}
card-said-locked = , pista { $n }, bloccata,{" "}
card-said-stars = , pista { $n }, { $stars } stelle su 3,{" "}

## I risultati

results-place = { place } posto!
results-race-over = Gara finita
results-position = { place } su { $of }
results-new-best = Nuovo record su { $track }!
results-unlocked = Nuova pista sbloccata: { $track }!
results-no-stars = Arriva nei primi 3 per vincere stelle!
results-champion = Campione di Kelvo Dashmere!
results-said = { $title }. { place } su { $of }, tempo { $time }. { $line }

## Il garage

garage-selected = Scelta
garage-buy = Compra { $price }
garage-need = { $n ->
        [one] Ti manca { $n } moneta
       *[other] Ti mancano { $n } monete
    }
garage-prev = Auto prima
garage-next = Auto dopo
garage-top-speed = Velocità

## Il campionato

champ-continue = Continua il campionato: gara { $race } di { $races }
champ-sure = Sicuro?
champ-loss-warning = Perderai la classifica
champ-sub-continue = Continua: gara { $race } di { $races }
champ-sub-locked = Bloccato
champ-sub-best = Migliore: { $trophy }
champ-said-season = La stagione in corso è a livello { $diff }.
champ-said-best = Il migliore a livello { $diff }: coppa { $trophy }.
champ-abandoned = Campionato abbandonato
champ-menu-diff = Difficoltà: { $diff }
champ-no-trophy = Ancora nessuna
champ-locked = Sblocca tutte e sei le piste a livello { $diff }
champ-banner = Campionato · Gara { $race } di { $races }
trophy-gold = Oro
trophy-silver = Argento
trophy-bronze = Bronzo
trophy-said-gold = d'oro
trophy-said-silver = d'argento
trophy-said-bronze = di bronzo
driver-you = Tu
standings-up = su di { $n }
standings-down = giù di { $n }
standings-same = uguale
standings-none-yet = ancora niente
standings-sub-final = { $diff } · tutte le { $races } gare corse
standings-sub-first = { $diff } · { $races } gare, una per pista · la prima: { $track }
standings-sub-next = { $diff } · dopo la gara { $race } di { $races } · la prossima: { $track }
standings-bump = { $name } era in testa dopo la gara { $race } e da ora guida un po' più forte.
standings-no-season = Nessun campionato in corso
standings-final = Classifica finale
standings-to-podium = Al podio
standings-start-1 = Via alla gara 1
standings-said-you = Sei { place } con { $points ->
        [one] { $points } punto
       *[other] { $points } punti
    }.
podium-place-said = { place }:{" "}
podium-sub = Campionato { $diff }
podium-champion = Campione!
podium-won-gold = Coppa d'oro! +{ $coins } monete
podium-won-silver = Coppa d'argento! +{ $coins } monete
podium-won-bronze = Coppa di bronzo! +{ $coins } monete
podium-best = Il tuo migliore a livello { $diff }
podium-best-stays = Il tuo migliore a livello { $diff } resta { $trophy }
podium-no-trophy = Sei arrivato { place }: niente coppa stavolta
podium-top-three = I primi tre vincono una coppa e monete di premio

## La gara a cronometro

trial-best-lap = Giro migliore: { $time } · { $car }
trial-best-lap-none = Giro migliore: ancora nessuno
trial-copy-said = Copia il codice sfida del tuo giro migliore su { $track }
trial-copied-track = Codice del tuo giro su { $track } copiato! Mandalo a un amico.
trial-not-unlocked = Non ancora sbloccata per le gare · questa prova non tiene il giro
tresults-best-mark = ★ record
tresults-lap = Giro { $lap }
tresults-total = Totale
tresults-locked = Non ancora sbloccata per le gare: un giro qui non viene tenuto.
tresults-too-long = Quel giro era troppo lungo per tenerlo come fantasma.
tresults-new-best = Nuovo giro migliore! { $time } batte { $before }
tresults-first-best = Primo giro migliore: { $time }
tresults-best-stays = Il giro migliore resta { $time } ({ $gap })
tresults-challenge-beaten = {" "}· Sfida battuta di { $gap }!
tresults-challenge-stands = {" "}· La sfida resiste: { $gap }
tresults-record = Nuovo record!
tresults-no-lap = Ancora nessun giro tenuto su questa pista.
tresults-copied = Codice sfida copiato! Mandalo a un amico.
copy-not-allowed = Qui non si può copiare: premi Ctrl+C per copiare il codice selezionato.
code-empty = Prima incolla un codice sfida.
code-not-code = Quel testo non ha nessun codice sfida: un codice comincia con { $a } o { $b }.
code-two = Quel testo ha due codici sfida diversi: incolla solo quello che vuoi correre.
code-version = Quel codice sfida è di un'altra versione del gioco (questa corre i codici che cominciano con { $a } o { $b }), quindi qui non si può correre.
code-damaged = Quel codice sfida è rovinato. Copialo di nuovo, intero, e incollalo qui.
code-too-long = Quel testo è troppo lungo per essere un codice sfida.
code-generator = Quel codice sfida è di una pista fatta da una versione più nuova del gioco: aggiorna il gioco per correrla.

## Le opzioni, il file dei progressi e la pausa

options-language = Lingua
options-reset-done = Fatto!
export-failed = Non è stato possibile salvare il file dei progressi.
export-saved-to = Progressi salvati in { $where }
export-saved-as = Progressi salvati come { $name } tra i tuoi download
import-not-ours = Quel file non è un salvataggio di Kelvo Dashmere.
import-too-big = Quel file è troppo grande per essere un salvataggio.
import-too-much = Quel file contiene più di quanto stia in un salvataggio, quindi non si può caricare.
import-not-text = Quel file contiene testo rovinato (mezzo carattere), quindi non si può caricare.
import-empty = Quel file è vuoto.
import-holds = { $stars ->
        [one] { $stars } stella
       *[other] { $stars } stelle
    }, { $coins ->
        [one] { $coins } moneta
       *[other] { $coins } monete
    }, { $cars ->
        [one] { $cars } auto
       *[other] { $cars } auto
    }
import-holds-laps = { import-holds }, giri migliori su { $laps ->
        [one] { $laps } pista
       *[other] { $laps } piste
    }
import-question = Vuoi sostituire monete, stelle, auto, tempi migliori e giri migliori con questi? Le tue impostazioni restano come sono.
import-ask = Questo file contiene { $what }. { $question }
import-done = Progressi caricati.
import-cancelled = Non è cambiato niente.
pause-pad-lost = Controller scollegato: ricollegalo, o continua con un altro.

## Le parole dell'interruttore

toggle-on = SÌ
toggle-off = NO

## Le azioni, e i nomi di tasti e pulsanti

action-up = Accelera
action-down = Frena
action-left = Sterza a sinistra
action-right = Sterza a destra
action-nitro = Nitro
action-pause = Pausa
key-space = SPAZIO
key-enter = INVIO
key-backspace = CANC
key-caps = BLOC MAIUSC
key-none = nessuno
key-arrow-up = Freccia su
key-arrow-down = Freccia giù
key-arrow-left = Freccia sinistra
key-arrow-right = Freccia destra
button-back = Back
button-start = Start
button-left-stick = pressione della levetta sinistra
button-right-stick = pressione della levetta destra
button-dpad-up = croce su
button-dpad-down = croce giù
button-dpad-left = croce sinistra
button-dpad-right = croce destra
button-home = Home
button-other = pulsante { $n }
touch-nitro = NITRO

## I comandi

controls-whose = Di chi sono i tasti
controls-player-1 = Giocatore 1
controls-player-2 = Giocatore 2
controls-keyboard = Tastiera
controls-gamepad = Controller
controls-player-2-keys = Tasti del giocatore 2
controls-every-gamepad = Tutti i controller
controls-pause-and-esc = { $action } (ed ESC)
controls-press-key = Premi un tasto…
controls-press-button = Premi un pulsante…
controls-slot-key = { $action }, tasto { $slot }: { $what }
controls-slot-key-2 = { $action }, tasto { $slot } del giocatore 2: { $what }
controls-slot-button = { $action }, pulsante del controller { $slot }: { $what }
controls-waiting = in attesa
controls-page-2 = I tasti del giocatore 2, per giocare in due sulla stessa tastiera. In una gara in due sono solo del giocatore 2.
controls-ask-key = { $action }: premi il tasto nuovo. Esc annulla.
controls-ask-button = { $action }: premi il pulsante nuovo sul controller. Esc annulla.
controls-nothing-pressed = Non è stato premuto niente; non è cambiato niente.
controls-defaults = Tasti e pulsanti sono tornati come all'inizio.
controls-cancelled = Annullato; non è cambiato niente.
controls-own-job = { $key } ha già un compito suo; scegli un altro tasto.
controls-that-key = QUEL TASTO
controls-needs-own-key = { $action } ha bisogno di un tasto tutto suo; non è cambiato niente.
controls-needs-own-button = { $action } ha bisogno di un pulsante tutto suo; non è cambiato niente.
controls-p1-needs = In una gara in due il giocatore 1 ha bisogno di un tasto per { $action }; non è cambiato niente.
controls-bound = { $action }: { $key }.
controls-swapped = { $key } era di { $other }, che adesso usa { $takes }.
controls-p1-left = In una gara in due i tasti del giocatore 2 non lasciano al giocatore 1 nessun tasto per { $action }.

## La tua pista e la pista del giorno

custom-title = La tua pista
custom-theme = Mondo
custom-length = Durata
custom-bends = Curve
custom-hills = Colline
custom-theme-word = Dalla parola
custom-theme-meadow = Prato
custom-theme-beach = Spiaggia
custom-theme-canyon = Canyon
custom-theme-snow = Neve
custom-theme-autumn = Autunno
custom-theme-city = Città
custom-length-short = Corta
custom-length-medium = Media
custom-length-long = Lunga
custom-twist-gentle = Dolci
custom-twist-twisty = Tante
custom-twist-wild = Pazze
custom-hills-flat = Piatta
custom-hills-rolling = Ondulata
custom-hills-mountains = Montagne
custom-recent = Recenti
custom-none = Scrivi una parola per fare una pista
custom-any-word = Qualsiasi parola fino a { $max } lettere: la stessa parola fa la stessa strada per tutti.
custom-best = Tempo migliore { $time } · Giro migliore { $lap }
custom-lap-about = Un giro dura circa { $s } s · avversari come su { $like }
day-title = Pista del giorno
day-today = { $date }: oggi la stessa strada per tutti.
day-recipe = Lunghezza: { $length } · Curve: { $twist } · { $hills }
day-every-day = Una strada nuova ogni giorno a mezzanotte (UTC). I tuoi ultimi sette giorni tengono i loro tempi e giri migliori.
day-last-days = I tuoi ultimi giorni
day-not-raced = Oggi non hai ancora corso
day-card-said = Pista del giorno: { $track }, { $best }

## Due giocatori

couple-gamepad = Controller { $n }
couple-keyboard = Tastiera: { $steer }, nitro { $nitro }
couple-or = { $a } o { $b }
couple-not-joined = Non è ancora entrato
couple-joined = Il giocatore { $n } è entrato: { $device }.
couple-buy-more = Compra altre auto nel garage per sceglierne un'altra.
couple-join-first = Giocatore { $n }: prima entra.
cresults-tie = Pareggio!
cresults-wins = Vince { $who }!
cresults-tie-said = Pareggio
cresults-wins-said = Vince { $who }
cresults-player-said = { $who } { place }, tempo { $time }
cresults-said = { $title }. { $players }. Una gara fra più giocatori non dà monete né stelle.

## La classifica online, i replay e le foto, la schermata dei giocatori

ui-2-4-players = 2-4 giocatori
ui-2-4-players-needs = Per 2-4 giocatori serve una tastiera o due controller
ui-board = Classifica
ui-board-of-the-day = Classifica
    .aria-label = Classifica della pista del giorno
ui-players = Giocatori
ui-leave-player-1 = Esci
    .aria-label = Esci, giocatore 1
ui-leave-player-2 = Esci
    .aria-label = Esci, giocatore 2
ui-leave-player-3 = Esci
    .aria-label = Esci, giocatore 3
ui-leave-player-4 = Esci
    .aria-label = Esci, giocatore 4
ui-player-3-s-car =
    .aria-label = Auto del giocatore 3: quella prima
ui-player-3-s-car-2 =
    .aria-label = Auto del giocatore 3: quella dopo
ui-player-4-s-car =
    .aria-label = Auto del giocatore 4: quella prima
ui-player-4-s-car-2 =
    .aria-label = Auto del giocatore 4: quella dopo
ui-two-to-four-players = Da due a quattro giocatori, ognuno con quello che userà per guidare.<br>Una gara fra più giocatori non dà monete né stelle.
ui-top-10 = Top 10
ui-more = Altri
ui-race-that-lap = Gara: quel giro come fantasma, come il codice di un amico.<br>Manda il tuo dai risultati di una prova a cronometro.
ui-photo = Foto
ui-watch-replay = Guarda il replay
ui-a-race-of-several = Una gara fra più giocatori non dà monete né stelle.
ui-send-to-the-board = Manda in classifica
ui-your-name = Il tuo nome
ui-3-to-16-letters =
    .placeholder = Da 3 a 16 lettere
ui-send = Manda
ui-replay-controls =
    .aria-label = Comandi del replay
ui-replay-timeline =
    .aria-label = Linea del tempo del replay
ui-one-step-back =
    .aria-label = Un passo indietro
ui-one-step-forward =
    .aria-label = Un passo avanti
ui-speed =
    .aria-label = Velocità
ui-quarter-speed = Un quarto di velocità
ui-half-speed = Metà velocità
ui-normal-speed = Velocità normale
ui-double-speed = Velocità doppia
ui-four-times-speed = Quattro volte più veloce
ui-hide = Nascondi
ui-exit = Esci
ui-photo-mode =
    .aria-label = Modalità foto
ui-arrows-move-the-camera = Frecce: muovi la telecamera · W / S: avanti e indietro · Invio: scatta la foto · Esc: fatto
ui-take-picture = Scatta la foto
ui-arrows-w-s-move = Frecce / W S: muovi la telecamera · Invio: scatta la foto · Esc: fatto
ui-camera-left =
    .aria-label = Telecamera a sinistra
ui-camera-right =
    .aria-label = Telecamera a destra
ui-camera-up =
    .aria-label = Telecamera su
ui-camera-down =
    .aria-label = Telecamera giù
ui-closer = Più vicino
ui-farther = Più lontano
ui-replays = Replay
ui-kept-replays =
    .aria-label = Replay tenuti
ui-import-a-replay = Carica un replay
ui-online-board = Classifica online
ui-online-board-s-address =
    .aria-label = Indirizzo della classifica online

board-no-address = Nessuna classifica scelta: metti il suo indirizzo in Opzioni → Classifica online.
board-bad-address = L'indirizzo di una classifica è http:// o https:// e un server, per esempio http://127.0.0.1:8787/.
board-bad-name = Un nome ha da 3 a 16 lettere, cifre, spazi, - o _.
board-full = Ci sono già { $n } corse in attesa della classifica: questa non viene tenuta.
board-too-long = Questa corsa è troppo lunga per aspettare la classifica.
board-race-said = Gara contro il fantasma di { $name }, posizione { $place }
board-downloading = Sto scaricando quel giro…
board-not-here = Quel giro non si può rifare in questa versione del gioco.
board-from-rank = Dalla posizione { $place }
board-empty = Ancora nessun giro in questa classifica: fai tu il primo!
board-day = Pista del giorno · { $day } · { $track }
board-reading = Sto leggendo la classifica…
board-failed-waits = { $why } La tua corsa aspetta di partire: va appena la classifica risponde.
board-waits = La tua corsa aspetta di partire: va appena la classifica risponde.
board-you-none = Manda un giro dai risultati di una prova a cronometro per vedere qui la tua posizione.
board-you-held = Il tuo giro aspetta il controllo di un moderatore prima di entrare in classifica.
board-you-rank = Tu: posizione { $place }
client-offline = Al momento la classifica non si raggiunge.
client-server = La classifica ha dei problemi; riprova più tardi.
client-answer = La classifica ha risposto qualcosa che questo gioco non sa leggere.
client-limit = Troppe richieste: riprova fra { $s } s.
client-refused = La classifica ha rifiutato ({ $status }).
sync-held = Mandata: un moderatore controlla questa corsa prima di metterla in classifica.
sync-ranked = Mandata: il tuo giro è in posizione { $place } in classifica.
send-sent = Mandata in classifica
send-waiting = In attesa di invio
send-what = Così mandi la tua corsa (ogni tasto dalla partenza, la pista e l'auto) e il tuo nome alla classifica su { $base }, che la rifà e mostra a tutti il nome e il giro.
send-sending = Invio in corso…
send-waits = { $why } La tua corsa aspetta e parte appena la classifica risponde.
options-board-own = La classifica di questo sito
options-board-none = Nessuna: scrivi l'indirizzo
options-board-saved = Salvato.
options-board-saved-desktop = Salvato: la finestra del gioco la raggiunge dalla prossima apertura.
trial-board-said = La classifica online di { $track }

replay-version = Questo replay viene da un'altra versione del gioco: qui non si può vedere.
replay-maker = Questo replay è su una pista fatta da un'altra versione del creatore di piste: qui non si può vedere.
replay-damaged = Questo replay è rovinato: non è una gara registrata dal gioco.
replay-misplayed = Questo replay non rifà la gara che ha registrato, quindi non viene mostrato.
replays-kind-race = Gara
replays-kind-champ = Campionato
replays-kind-trial = Cronometro
replays-kind-shared = { $n } giocatori
replays-kind-made = La tua pista
replays-row = { $track } · { $kind } · { $date } · { place }
replays-none = Ancora nessun replay: finisci una gara e resta qui.
replays-other-version = Un replay di un'altra versione del gioco
replays-watch = Guarda
replays-keep = Tieni
replays-unkeep = Togli
replays-export = Esporta
replays-watch-said = Guarda { $what }
replays-keep-said = Tieni { $what }
replays-unkeep-said = Togli { $what }
replays-export-said = Esporta { $what }
replays-kept-max = Si tengono al massimo { $n } replay: prima togline uno.
replays-export-failed = Non è stato possibile salvare il file del replay.
replays-imported = Replay caricato: è il primo della lista.
replays-saved-to = Replay salvato in { $where }
replays-saved-as = Replay salvato come { $name } tra i tuoi download
replay-play = Riproduci
replay-camera-behind = Dietro
replay-camera-high = Dietro in alto
replay-camera-far = Dietro lontano
replay-camera-roadside = Bordo strada
replay-camera-said = Telecamera: { $camera }
replay-following-said = Segue: { $who }
replay-what = { $track } · { $speed }×
replay-too-long = Questa gara era troppo lunga per tenerne il replay.
picture-saved-to = Foto salvata come { $where }
picture-failed-why = Non è stato possibile salvare la foto: { $why }
picture-saved-as = Foto salvata come { $name } tra i tuoi download
picture-failed = Non è stato possibile salvare la foto.

couple-pad-1 = A su un controller
couple-pad-2 = A su un secondo controller
couple-pad-3 = A su un terzo controller
couple-pad-4 = A su un quarto controller
couple-press-keys = Premi { $keys } o { $pad }
couple-press-pad = Premi { $pad }
couple-joined-in = Il giocatore { $n } è entrato: { $device }. Siete in { $in }.
couple-all-in-more = Siete in { $in }: scegliete le auto, una pista e Via, o aspettate gli altri.
couple-all-in = Siete in { $in }: scegliete le auto, una pista e Via.
couple-left = Il giocatore { $n } è uscito. { $in ->
        [one] Resta un giocatore
       *[other] Restano { $in } giocatori
    }.
couple-left-moved = Il giocatore { $n } è uscito. Quelli dopo salgono di un posto. { $in ->
        [one] Resta un giocatore
       *[other] Restano { $in } giocatori
    }.
couple-two-need = Prima devono entrare due giocatori.
couple-made-track = { $title }: { $track }
custom-made-track = La tua pista
custom-word-cut = Una parola conta { $max } lettere: il resto è stato lasciato fuori.
custom-from-above-climbs = { $track } vista dall'alto, e le sue salite: { $climbs }
custom-hills-said-flat = Colline: Piatta
custom-hills-said-rolling = Colline: Ondulata
custom-hills-said-mountains = Montagne
custom-hills-said-flat-aloud = piatta
custom-hills-said-rolling-aloud = ondulata
custom-hills-said-mountains-aloud = montagne
