# Kelvo Dashmere en español.

## Los textos de la página

ui-loading = Cargando…
ui-play = JUGAR
ui-arrow-keys-to-drive = Flechas para conducir · Espacio para el nitro
ui-play-2 = Jugar
ui-garage = Garaje
ui-how-to-play = Cómo jugar
ui-options = Opciones
ui-quit = Salir
ui-continue-championship = Seguir el campeonato
ui-easy = Fácil
ui-abandon = Abandonar
ui-championship-trophies =
    .aria-label = Trofeos del campeonato
ui-track-of-the-day = Circuito del día
ui-choose-a-track = Elige un circuito
ui-back = Atrás
ui-difficulty = Dificultad
ui-medium = Normal
ui-hard = Difícil
ui-time-trial = Contrarreloj
ui-championship = Campeonato
ui-six-races = Seis carreras
ui-custom-track = Tu circuito
ui-top-3-unlocks-the = Entre los 3 primeros abres el siguiente circuito.<br>¡Más difícil = más monedas de premio!
ui-top-speed = Velocidad
ui-acceleration = Aceleración
ui-handling = Manejo
ui-select = Elegir
ui-collect-coins-in-races = Junta monedas en las carreras para comprar coches más rápidos.
ui-keyboard = Teclado
ui-gamepad = Mando
ui-touch = Táctil
ui-or = o
ui-accelerate = Acelerar
ui-brake = Frenar
ui-steer = Girar
ui-nitro-boost = Turbo nitro
ui-pause = Pausa
ui-race-3-laps-against = Da 3 vueltas contra 5 rivales. Coge <b class="gold">monedas</b> y <b class="cyan">nitro</b>, no te salgas de la carretera y no choques.
ui-1st-place-2nd-3rd = 1.º puesto = ★★★ · 2.º = ★★ · 3.º = ★
ui-pick-easy-medium-or = Elige <b>Fácil</b>, <b>Normal</b> o <b>Difícil</b> en los circuitos. Cada dificultad tiene sus estrellas, y las difíciles dan más monedas.
ui-got-it = ¡Entendido!
ui-sound-effects = Sonidos
ui-sound-effects-2 =
    .aria-label = Efectos de sonido
ui-music = Música
ui-music-2 =
    .aria-label = Música
ui-reduced-motion = Menos movimiento
ui-reduced-motion-2 =
    .aria-label = Menos movimiento
ui-auto-accelerate = Acelerar solo
ui-auto-accelerate-2 =
    .aria-label = Acelerar solo
ui-controls = Controles
ui-change = Cambiar
ui-full-screen-f11 = Pantalla completa <small>(F11)</small>
ui-toggle = Cambiar
ui-reset-progress = Borrar progreso
ui-reset = Borrar
ui-export-progress = Guardar progreso
ui-import-progress = Cargar progreso
ui-replace = Sustituir
ui-cancel = Cancelar
ui-ok = OK
ui-done = Listo
ui-reset-to-defaults = Volver a lo de antes
ui-pick-a-key-or = Elige una tecla o un botón y pulsa el nuevo.<br>Escape cancela; siempre pausa y vuelve atrás.
ui-got-a-friend-s = ¿Tienes el código de un amigo?
ui-race-a-challenge = Correr un reto
ui-three-laps-alone-against = Tres vueltas a solas contra el fantasma de tu mejor vuelta.<br>En la contrarreloj no se ganan monedas.
ui-player-1-s-car =
    .aria-label = Coche del jugador 1: el anterior
ui-player-1-s-car-2 =
    .aria-label = Coche del jugador 1: el siguiente
ui-player-2-s-car =
    .aria-label = Coche del jugador 2: el anterior
ui-player-2-s-car-2 =
    .aria-label = Coche del jugador 2: el siguiente
ui-track-the-one-before =
    .aria-label = Circuito: el anterior
ui-track-the-next =
    .aria-label = Circuito: el siguiente
ui-start = Empezar
ui-your-word = Tu palabra
ui-random = Al azar
ui-your-recent-tracks =
    .aria-label = Tus últimos circuitos
ui-the-same-word-and = La misma palabra y las mismas opciones dan la misma carretera en cualquier equipo. Corre en ella, o haz una contrarreloj y manda a un amigo el código de tu mejor vuelta.
ui-copy-code = Copiar código
ui-race = Correr
ui-pause-button = II
    .title = Pausa
ui-paused = Pausa
ui-resume = Seguir
ui-restart = Reiniciar
ui-main-menu = Menú principal
ui-1st-place = ¡1.er puesto!
ui-position = Puesto
ui-race-time = Tiempo
ui-coins-collected = Monedas cogidas
ui-placement-bonus = Premio por puesto
ui-menu = Menú
ui-retry = Otra vez
ui-next-track = Siguiente circuito
ui-track-select = Circuitos
ui-rematch = Revancha
ui-copy-challenge-code = Copiar código de reto
ui-race-your-best-lap = Corre contra tu mejor vuelta
ui-retry-the-challenge = Repetir el reto
ui-standings = Clasificación
ui-pos = Pto.
ui-driver = Piloto
ui-last-race = Última
ui-points = Puntos
ui-move = Cambio
ui-quit-championship = Dejar el campeonato
ui-next-race = Siguiente carrera
ui-podium = Podio
ui-progress-could-not-be = No se pudo guardar el progreso
ui-turn-your-device-sideways = ¡Gira el aparato para verlo todo!
ui-championship-under-way =
    .aria-label = Campeonato en marcha
ui-difficulty-2 =
    .aria-label = Dificultad
ui-effects-volume =
    .aria-label = Volumen de los efectos
ui-music-volume =
    .aria-label = Volumen de la música
ui-progress-file =
    .aria-label = Archivo de progreso
ui-paste-a-challenge-code =
    .placeholder = Pega un código de reto (KD1-…)
ui-type-any-word =
    .placeholder = Escribe una palabra
ui-the-track-from-above =
    .aria-label = El circuito visto desde arriba
ui-challenge-code =
    .aria-label = Código de reto

## Lo que se dibuja sobre la carrera

place = { $rank }.º
hud-pos = PUESTO
hud-kmh = km/h
hud-lap = VUELTA { $lap }/{ $laps }
hud-lap-call = VUELTA { $lap }
hud-final-lap = ¡ÚLTIMA VUELTA!
hud-nitro-pickup = ¡NITRO!
hud-new-best-lap = ¡MEJOR VUELTA!
hud-finish = ¡META!
hud-go = ¡YA!
hud-off-road = ¡Vuelve a la carretera!
hud-boost = ¡TURBO!
hud-best-lap = MEJOR VUELTA
hud-time-trial = CONTRARRELOJ
hud-challenge = RETO { $time }
hud-diff-easy = FÁCIL
hud-diff-medium = NORMAL
hud-diff-hard = DIFÍCIL
hud-nitro-key = NITRO · { $key }
hud-nitro-tap = NITRO · TOCA
hud-nitro = NITRO

## Palabras de todas las pantallas

diff-easy = Fácil
diff-medium = Normal
diff-hard = Difícil
plus = +{ $n }
points = { $n ->
        [one] { $n } punto
       *[other] { $n } puntos
    }
screen-splash = Kelvo Dashmere
screen-menu = Menú principal
screen-replay = Repetición
screen-photo = Modo foto
start-hint-touch = Toca los botones de la pantalla para conducir · NITRO para el turbo
start-hint-keys = { $keys } para conducir · { $nitro } para el nitro
said-lap = { $who }Vuelta { $lap } de { $laps }, puesto { place }

## Circuitos y tarjetas

levels-best = Mejor tiempo: { $time }
levels-locked = Acaba entre los 3 primeros en { $before } para abrir { $track }
card-said = , circuito { $n },{" "}
card-said-locked = , circuito { $n }, cerrado,{" "}
card-said-stars = , circuito { $n }, { $stars } de 3 estrellas,{" "}

## Resultados

results-place = ¡{ place } puesto!
results-race-over = Fin de la carrera
results-position = { place } de { $of }
results-new-best = ¡Nuevo récord en { $track }!
results-unlocked = ¡Nuevo circuito abierto: { $track }!
results-no-stars = ¡Acaba entre los 3 primeros para ganar estrellas!
results-champion = ¡Campeón de Kelvo Dashmere!
results-said = { $title }. { place } de { $of }, tiempo { $time }. { $line }

## Garaje

garage-selected = Elegido
garage-buy = Comprar { $price }
garage-need = { $n ->
        [one] Te falta { $n } moneda
       *[other] Te faltan { $n } monedas
    }
garage-prev = Coche anterior
garage-next = Coche siguiente
garage-top-speed = Velocidad

## Campeonato

champ-continue = Seguir el campeonato: carrera { $race } de { $races }
champ-sure = ¿Seguro?
champ-loss-warning = Perderás la clasificación
champ-sub-continue = Seguir: carrera { $race } de { $races }
champ-sub-locked = Cerrado
champ-sub-best = Mejor: { $trophy }
champ-said-season = La temporada en marcha es en { $diff }.
champ-said-best = Lo mejor en { $diff }: trofeo de { $trophy }.
champ-abandoned = Campeonato abandonado
champ-menu-diff = Dificultad: { $diff }
champ-no-trophy = Aún ninguno
champ-locked = Abre los seis circuitos en { $diff }
champ-banner = Campeonato · Carrera { $race } de { $races }
trophy-gold = Oro
trophy-silver = Plata
trophy-bronze = Bronce
trophy-said-gold = oro
trophy-said-silver = plata
trophy-said-bronze = bronce
driver-you = Tú
standings-up = sube { $n }
standings-down = baja { $n }
standings-same = sin cambios
standings-none-yet = aún nada
standings-sub-final = { $diff } · las { $races } carreras corridas
standings-sub-first = { $diff } · { $races } carreras, una en cada circuito · primera: { $track }
standings-sub-next = { $diff } · tras la carrera { $race } de { $races } · siguiente: { $track }
standings-bump = { $name } iba primero tras la carrera { $race } y desde ahora conduce un poco más fuerte.
standings-no-season = No hay ningún campeonato en marcha
standings-final = Clasificación final
standings-to-podium = Al podio
standings-start-1 = Empezar la carrera 1
standings-said-you = Vas { place } con { $points ->
        [one] { $points } punto
       *[other] { $points } puntos
    }.
podium-place-said = { place }:{" "}
podium-sub = Campeonato { $diff }
podium-champion = ¡Campeón!
podium-won-gold = ¡Trofeo de oro! +{ $coins } monedas
podium-won-silver = ¡Trofeo de plata! +{ $coins } monedas
podium-won-bronze = ¡Trofeo de bronce! +{ $coins } monedas
podium-best = Lo mejor en { $diff }
podium-best-stays = Lo mejor en { $diff } sigue siendo { $trophy }
podium-no-trophy = Has quedado { place }: esta vez no hay trofeo
podium-top-three = Los tres primeros ganan un trofeo y monedas de premio

## Contrarreloj

trial-best-lap = Mejor vuelta: { $time } · { $car }
trial-best-lap-none = Mejor vuelta: aún ninguna
trial-copy-said = Copiar el código de reto de tu mejor vuelta en { $track }
trial-copied-track = ¡Código de tu vuelta en { $track } copiado! Mándaselo a un amigo.
trial-not-unlocked = Aún no abierto para carreras · esta contrarreloj no guarda la vuelta
tresults-best-mark = ★ mejor
tresults-lap = Vuelta { $lap }
tresults-total = Total
tresults-locked = Aún no abierto para carreras: aquí no se guarda la vuelta.
tresults-too-long = Esa vuelta ha sido demasiado larga para guardarla como fantasma.
tresults-new-best = ¡Nueva mejor vuelta! { $time } gana a { $before }
tresults-first-best = Primera mejor vuelta: { $time }
tresults-best-stays = La mejor vuelta sigue siendo { $time } ({ $gap })
tresults-challenge-beaten = {" "}· ¡Reto superado por { $gap }!
tresults-challenge-stands = {" "}· El reto sigue en pie: { $gap }
tresults-record = ¡Nuevo récord!
tresults-no-lap = Aún no hay ninguna vuelta guardada en este circuito.
tresults-copied = ¡Código de reto copiado! Mándaselo a un amigo.
copy-not-allowed = Aquí no se puede copiar: pulsa Ctrl+C para copiar el código marcado.
code-empty = Primero pega un código de reto.
code-not-code = Ese texto no tiene ningún código de reto: un código empieza por { $a } o { $b }.
code-two = Ese texto tiene dos códigos de reto distintos: pega solo el que quieras correr.
code-version = Ese código de reto es de otra versión del juego (esta corre códigos que empiezan por { $a } o { $b }), así que aquí no se puede correr.
code-damaged = Ese código de reto está roto. Cópialo otra vez, entero, y pégalo aquí.
code-too-long = Ese texto es demasiado largo para ser un código de reto.
code-generator = Ese código de reto es de un circuito hecho con una versión más nueva del juego: actualiza el juego para correrlo.

## Opciones, el archivo de progreso y la pausa

options-language = Idioma
options-reset-done = ¡Hecho!
export-failed = No se pudo guardar el archivo de progreso.
export-saved-to = Progreso guardado en { $where }
export-saved-as = Progreso guardado como { $name } en tus descargas
import-not-ours = Ese archivo no es un progreso de Kelvo Dashmere.
import-too-big = Ese archivo es demasiado grande para ser un progreso.
import-too-much = Ese archivo tiene más de lo que cabe en un progreso, así que no se puede cargar.
import-not-text = Ese archivo tiene texto roto (medio carácter), así que no se puede cargar.
import-empty = Ese archivo está vacío.
import-holds = { $stars ->
        [one] { $stars } estrella
       *[other] { $stars } estrellas
    }, { $coins ->
        [one] { $coins } moneda
       *[other] { $coins } monedas
    }, { $cars ->
        [one] { $cars } coche
       *[other] { $cars } coches
    }
import-holds-laps = { import-holds }, mejores vueltas en { $laps ->
        [one] { $laps } circuito
       *[other] { $laps } circuitos
    }
import-question = ¿Cambiar tus monedas, estrellas, coches, mejores tiempos y mejores vueltas por los de este archivo? Tus ajustes se quedan como están.
import-ask = Este archivo tiene { $what }. { $question }
import-done = Progreso cargado.
import-cancelled = No ha cambiado nada.
pause-pad-lost = Mando desconectado: vuelve a enchufarlo o sigue con otro.

## Las palabras del interruptor

toggle-on = SÍ
toggle-off = NO

## Las acciones, y los nombres de teclas y botones

action-up = Acelerar
action-down = Frenar
action-left = Girar a la izquierda
action-right = Girar a la derecha
action-nitro = Nitro
action-pause = Pausa
key-space = ESPACIO
key-enter = INTRO
key-backspace = BORRAR
key-caps = MAYÚS
key-none = ninguna
key-arrow-up = Flecha arriba
key-arrow-down = Flecha abajo
key-arrow-left = Flecha izquierda
key-arrow-right = Flecha derecha
button-back = Back
button-start = Start
button-left-stick = pulsar el stick izquierdo
button-right-stick = pulsar el stick derecho
button-dpad-up = cruceta arriba
button-dpad-down = cruceta abajo
button-dpad-left = cruceta izquierda
button-dpad-right = cruceta derecha
button-home = Home
button-other = botón { $n }
touch-nitro = NITRO

## Controles

controls-whose = De quién son las teclas
controls-player-1 = Jugador 1
controls-player-2 = Jugador 2
controls-keyboard = Teclado
controls-gamepad = Mando
controls-player-2-keys = Teclas del jugador 2
controls-every-gamepad = Todos los mandos
controls-pause-and-esc = { $action } (y ESC)
controls-press-key = Pulsa una tecla…
controls-press-button = Pulsa un botón…
controls-slot-key = { $action }, tecla { $slot }: { $what }
controls-slot-key-2 = { $action }, tecla { $slot } del jugador 2: { $what }
controls-slot-button = { $action }, botón del mando { $slot }: { $what }
controls-waiting = esperando
controls-page-2 = Las teclas del jugador 2, para dos en un mismo teclado. En una carrera de dos son solo del jugador 2.
controls-ask-key = { $action }: pulsa la tecla nueva. Escape cancela.
controls-ask-button = { $action }: pulsa el botón nuevo del mando. Escape cancela.
controls-nothing-pressed = No se ha pulsado nada; no ha cambiado nada.
controls-defaults = Las teclas y los botones vuelven a estar como al principio.
controls-cancelled = Cancelado; no ha cambiado nada.
controls-own-job = { $key } ya tiene su propia tarea; elige otra tecla.
controls-that-key = ESA TECLA
controls-needs-own-key = { $action } necesita su propia tecla; no ha cambiado nada.
controls-needs-own-button = { $action } necesita su propio botón; no ha cambiado nada.
controls-p1-needs = El jugador 1 necesita una tecla para { $action } en una carrera de dos; no ha cambiado nada.
controls-bound = { $action }: { $key }.
controls-swapped = { $key } era de { $other }, que ahora usa { $takes }.
controls-p1-left = En una carrera de dos, las teclas del jugador 2 dejan al jugador 1 sin ninguna para { $action }.

## Tu circuito y el circuito del día

custom-title = Tu circuito
custom-theme = Paisaje
custom-length = Largo
custom-bends = Curvas
custom-hills = Cuestas
custom-theme-word = Según la palabra
custom-theme-meadow = Prado
custom-theme-beach = Playa
custom-theme-canyon = Cañón
custom-theme-snow = Nieve
custom-theme-autumn = Otoño
custom-theme-city = Ciudad
custom-length-short = Corto
custom-length-medium = Normal
custom-length-long = Largo
custom-twist-gentle = Suaves
custom-twist-twisty = Muchas
custom-twist-wild = Locas
custom-hills-flat = Llano
custom-hills-rolling = Ondulado
custom-hills-mountains = Montañas
custom-recent = Últimos
custom-none = Escribe una palabra para hacer un circuito
custom-any-word = Cualquier palabra de hasta { $max } letras: la misma palabra da la misma carretera a todo el mundo.
custom-best = Mejor tiempo { $time } · Mejor vuelta { $lap }
custom-lap-about = Una vuelta dura unos { $s } s · rivales como en { $like }
day-title = Circuito del día
day-today = { $date }: hoy, la misma carretera para todos.
day-recipe = Largo: { $length } · Curvas: { $twist } · { $hills }
day-every-day = Una carretera nueva cada día a medianoche (UTC). Tus últimos siete días guardan sus mejores tiempos y vueltas.
day-last-days = Tus últimos días
day-not-raced = Hoy aún no has corrido
day-card-said = Circuito del día: { $track }, { $best }

## Dos jugadores

couple-gamepad = Mando { $n }
couple-keyboard = Teclado: { $steer }, nitro { $nitro }
couple-or = { $a } o { $b }
couple-not-joined = Aún no se ha unido
couple-joined = El jugador { $n } se ha unido: { $device }.
couple-buy-more = Compra más coches en el garaje para elegir otro.
couple-join-first = Jugador { $n }: primero únete.
cresults-tie = ¡Empate!
cresults-wins = ¡Gana { $who }!
cresults-tie-said = Empate
cresults-wins-said = Gana { $who }
cresults-player-said = { $who } { place }, tiempo { $time }
cresults-said = { $title }. { $players }. Una carrera de varios jugadores no da monedas ni estrellas.

## El ranking online, las repeticiones y fotos, y la pantalla de jugadores

ui-2-4-players = 2-4 jugadores
ui-2-4-players-needs = Para 2-4 jugadores hace falta un teclado o dos mandos
ui-board = Ranking
ui-board-of-the-day = Ranking
    .aria-label = Ranking del circuito del día
ui-players = Jugadores
ui-leave-player-1 = Salir
    .aria-label = Salir, jugador 1
ui-leave-player-2 = Salir
    .aria-label = Salir, jugador 2
ui-leave-player-3 = Salir
    .aria-label = Salir, jugador 3
ui-leave-player-4 = Salir
    .aria-label = Salir, jugador 4
ui-player-3-s-car =
    .aria-label = Coche del jugador 3: el anterior
ui-player-3-s-car-2 =
    .aria-label = Coche del jugador 3: el siguiente
ui-player-4-s-car =
    .aria-label = Coche del jugador 4: el anterior
ui-player-4-s-car-2 =
    .aria-label = Coche del jugador 4: el siguiente
ui-two-to-four-players = De dos a cuatro jugadores, cada uno con lo que va a usar para conducir.<br>Una carrera de varios jugadores no da monedas ni estrellas.
ui-top-10 = Top 10
ui-more = Más
ui-race-that-lap = Correr: esa vuelta como fantasma, igual que el código de un amigo.<br>Manda la tuya desde los resultados de una contrarreloj.
ui-photo = Foto
ui-watch-replay = Ver repetición
ui-a-race-of-several = Una carrera de varios jugadores no da monedas ni estrellas.
ui-send-to-the-board = Enviar al ranking
ui-your-name = Tu nombre
ui-3-to-16-letters =
    .placeholder = De 3 a 16 letras
ui-send = Enviar
ui-replay-controls =
    .aria-label = Controles de la repetición
ui-replay-timeline =
    .aria-label = Línea de tiempo de la repetición
ui-one-step-back =
    .aria-label = Un paso atrás
ui-one-step-forward =
    .aria-label = Un paso adelante
ui-speed =
    .aria-label = Velocidad
ui-quarter-speed = Un cuarto de velocidad
ui-half-speed = Media velocidad
ui-normal-speed = Velocidad normal
ui-double-speed = Doble velocidad
ui-four-times-speed = Cuatro veces más rápido
ui-hide = Ocultar
ui-exit = Salir
ui-photo-mode =
    .aria-label = Modo foto
ui-arrows-move-the-camera = Flechas: mover la cámara · W / S: acercar y alejar · Intro: hacer la foto · Esc: listo
ui-take-picture = Hacer foto
ui-arrows-w-s-move = Flechas / W S: mover la cámara · Intro: hacer la foto · Esc: listo
ui-camera-left =
    .aria-label = Cámara a la izquierda
ui-camera-right =
    .aria-label = Cámara a la derecha
ui-camera-up =
    .aria-label = Cámara arriba
ui-camera-down =
    .aria-label = Cámara abajo
ui-closer = Más cerca
ui-farther = Más lejos
ui-replays = Repeticiones
ui-kept-replays =
    .aria-label = Repeticiones guardadas
ui-import-a-replay = Cargar repetición
ui-online-board = Ranking online
ui-online-board-s-address =
    .aria-label = Dirección del ranking online

board-no-address = No hay ningún ranking: pon su dirección en Opciones → Ranking online.
board-bad-address = La dirección de un ranking es http:// o https:// y un servidor, por ejemplo http://127.0.0.1:8787/.
board-bad-name = Un nombre tiene de 3 a 16 letras, números, espacios, - o _.
board-full = Ya hay { $n } carreras esperando al ranking: esta no se guarda.
board-too-long = Esta carrera es demasiado larga para esperar al ranking.
board-race-said = Correr contra el fantasma de { $name }, puesto { $place }
board-downloading = Descargando esa vuelta…
board-not-here = Esa vuelta no se puede repetir en esta versión del juego.
board-from-rank = Desde el puesto { $place }
board-empty = Aún no hay vueltas en este ranking: ¡sé el primero!
board-day = Circuito del día · { $day } · { $track }
board-reading = Leyendo el ranking…
board-failed-waits = { $why } Tu carrera espera para enviarse: saldrá cuando el ranking conteste.
board-waits = Tu carrera espera para enviarse: saldrá cuando el ranking conteste.
board-you-none = Envía una vuelta desde los resultados de una contrarreloj y verás aquí tu puesto.
board-you-held = Un moderador tiene que revisar tu vuelta antes de darle un puesto.
board-you-rank = Tú: puesto { $place }
client-offline = Ahora mismo no se puede llegar al ranking.
client-server = El ranking tiene problemas; prueba más tarde.
client-answer = El ranking ha contestado algo que este juego no entiende.
client-limit = Demasiadas peticiones: prueba otra vez dentro de { $s } s.
client-refused = El ranking lo ha rechazado ({ $status }).
sync-held = Enviada: un moderador revisará esta carrera antes de ponerla en el ranking.
sync-ranked = Enviada: tu vuelta está en el puesto { $place } del ranking.
send-sent = Enviada al ranking
send-waiting = Esperando para enviar
send-what = Esto envía tu carrera (cada tecla desde la salida, el circuito y el coche) y tu nombre al ranking de { $base }, que la repite y enseña a todo el mundo el nombre y la vuelta.
send-sending = Enviando…
send-waits = { $why } Tu carrera espera y saldrá cuando el ranking conteste.
options-board-own = El ranking de esta web
options-board-none = Ninguno: escribe su dirección
options-board-saved = Guardado.
options-board-saved-desktop = Guardado: la ventana del juego llegará a él la próxima vez que se abra.
trial-board-said = El ranking online de { $track }

replay-version = Esta repetición es de otra versión del juego: aquí no se puede ver.
replay-maker = Esta repetición es de un circuito hecho con otra versión del creador de circuitos: aquí no se puede ver.
replay-damaged = Esta repetición está dañada: no es una carrera grabada por el juego.
replay-misplayed = Esta repetición no coincide con la carrera que grabó, así que no se enseña.
replays-kind-race = Carrera
replays-kind-champ = Campeonato
replays-kind-trial = Contrarreloj
replays-kind-shared = { $n } jugadores
replays-kind-made = Tu circuito
replays-row = { $track } · { $kind } · { $date } · { place }
replays-none = Aún no hay repeticiones: termina una carrera y se guardará aquí.
replays-other-version = Una repetición de otra versión del juego
replays-watch = Ver
replays-keep = Guardar
replays-unkeep = Quitar
replays-export = Exportar
replays-watch-said = Ver { $what }
replays-keep-said = Guardar { $what }
replays-unkeep-said = Quitar { $what }
replays-export-said = Exportar { $what }
replays-kept-max = Solo se guardan { $n } repeticiones: quita una primero.
replays-export-failed = No se ha podido guardar el archivo de la repetición.
replays-imported = Repetición cargada: es la primera de la lista.
replays-saved-to = Repetición guardada en { $where }
replays-saved-as = Repetición guardada como { $name } en tus descargas
replay-play = Reproducir
replay-camera-behind = Detrás
replay-camera-high = Detrás alta
replay-camera-far = Detrás lejos
replay-camera-roadside = En la cuneta
replay-camera-said = Cámara: { $camera }
replay-following-said = Siguiendo a: { $who }
replay-what = { $track } · { $speed }×
replay-too-long = Esta carrera ha sido demasiado larga para guardar la repetición.
picture-saved-to = Foto guardada como { $where }
picture-failed-why = No se ha podido guardar la foto: { $why }
picture-saved-as = Foto guardada como { $name } en tus descargas
picture-failed = No se ha podido guardar la foto.

couple-pad-1 = A en un mando
couple-pad-2 = A en un segundo mando
couple-pad-3 = A en un tercer mando
couple-pad-4 = A en un cuarto mando
couple-press-keys = Pulsa { $keys } o { $pad }
couple-press-pad = Pulsa { $pad }
couple-joined-in = Jugador { $n } dentro: { $device }. Ya sois { $in }.
couple-all-in-more = Ya sois { $in }: elegid coches, un circuito y Empezar, o esperad a más.
couple-all-in = Ya sois { $in }: elegid coches, un circuito y Empezar.
couple-left = El jugador { $n } se ha ido. { $in ->
        [one] Queda un jugador
       *[other] Quedan { $in } jugadores
    }.
couple-left-moved = El jugador { $n } se ha ido. Los de detrás suben un puesto. { $in ->
        [one] Queda un jugador
       *[other] Quedan { $in } jugadores
    }.
couple-two-need = Primero tienen que unirse dos jugadores.
couple-made-track = { $title }: { $track }
custom-made-track = Tu circuito
custom-word-cut = Una palabra cuenta { $max } letras: el resto se ha quitado.
custom-from-above-climbs = { $track } visto desde arriba, y sus cuestas: { $climbs }
custom-hills-said-flat = Cuestas: Llano
custom-hills-said-rolling = Cuestas: Ondulado
custom-hills-said-mountains = Montañas
custom-hills-said-flat-aloud = llano
custom-hills-said-rolling-aloud = ondulado
custom-hills-said-mountains-aloud = montañas
