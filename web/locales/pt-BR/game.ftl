# Kelvo Dashmere em português do Brasil.

## Os textos da página

ui-loading = Carregando…
ui-play = JOGAR
ui-arrow-keys-to-drive = Setas para dirigir · Espaço para o nitro
ui-play-2 = Jogar
ui-garage = Garagem
ui-how-to-play = Como jogar
ui-options = Opções
ui-quit = Sair
ui-continue-championship = Continuar o campeonato
ui-easy = Fácil
ui-abandon = Desistir
ui-championship-trophies =
    .aria-label = Troféus do campeonato
ui-track-of-the-day = Pista do dia
ui-choose-a-track = Escolha uma pista
ui-back = Voltar
ui-difficulty = Nível
ui-medium = Médio
ui-hard = Difícil
ui-time-trial = Contra o relógio
ui-championship = Campeonato
ui-six-races = Seis corridas
ui-custom-track = Sua pista
ui-top-3-unlocks-the = Top 3 libera a próxima pista.<br>Mais difícil = mais moedas!
ui-top-speed = Velocidade
ui-acceleration = Aceleração
ui-handling = Controle
ui-select = Escolher
ui-collect-coins-in-races = Pegue moedas nas corridas para comprar carros mais rápidos.
ui-keyboard = Teclado
ui-gamepad = Controle
ui-touch = Toque
ui-or = /
ui-accelerate = Acelerar
ui-brake = Frear
ui-steer = Virar
ui-nitro-boost = Turbo de nitro
ui-pause = Pausa
ui-race-3-laps-against = Corra 3 voltas contra 5 rivais. Pegue <b class="gold">moedas</b> e <b class="cyan">garrafas de nitro</b>, fique na pista e não bata nos outros carros.
ui-1st-place-2nd-3rd = 1º lugar = ★★★ · 2º = ★★ · 3º = ★
ui-pick-easy-medium-or = Escolha <b>Fácil</b>, <b>Médio</b> ou <b>Difícil</b> na tela das pistas. Cada dificuldade tem suas próprias estrelas, e as corridas mais difíceis dão mais moedas de bônus.
ui-got-it = Entendi!
ui-sound-effects = Efeitos sonoros
ui-sound-effects-2 =
    .aria-label = Efeitos sonoros
ui-music = Música
ui-music-2 =
    .aria-label = Música
ui-reduced-motion = Menos movimento
ui-reduced-motion-2 =
    .aria-label = Menos movimento
ui-auto-accelerate = Acelerar sozinho
ui-auto-accelerate-2 =
    .aria-label = Acelerar sozinho
ui-controls = Controles
ui-change = Mudar
ui-full-screen-f11 = Tela cheia <small>(F11)</small>
ui-toggle = Alternar
ui-reset-progress = Apagar progresso
ui-reset = Apagar
ui-export-progress = Salvar progresso
ui-import-progress = Carregar progresso
ui-replace = Substituir
ui-cancel = Cancelar
ui-ok = OK
ui-done = Pronto
ui-reset-to-defaults = Voltar ao padrão
ui-pick-a-key-or = Escolha uma tecla ou botão e aperte o novo.<br>Esc cancela; ele sempre pausa e volta.
ui-got-a-friend-s = Tem o código de um amigo?
ui-race-a-challenge = Correr um desafio
ui-three-laps-alone-against = Três voltas sozinho contra o fantasma da sua melhor volta.<br>O contra o relógio não dá moedas.
ui-player-1-s-car =
    .aria-label = Carro do jogador 1: o anterior
ui-player-1-s-car-2 =
    .aria-label = Carro do jogador 1: o próximo
ui-player-2-s-car =
    .aria-label = Carro do jogador 2: o anterior
ui-player-2-s-car-2 =
    .aria-label = Carro do jogador 2: o próximo
ui-track-the-one-before =
    .aria-label = Pista: a anterior
ui-track-the-next =
    .aria-label = Pista: a próxima
ui-start = Começar
ui-your-word = Sua palavra
ui-random = Sortear
ui-your-recent-tracks =
    .aria-label = Suas pistas recentes
ui-the-same-word-and = A mesma palavra e as mesmas escolhas fazem a mesma estrada em qualquer aparelho. Corra nela, ou faça um contra o relógio e mande para um amigo o código da sua melhor volta.
ui-copy-code = Copiar código
ui-race = Correr
ui-pause-button = II
    .title = Pausa
ui-paused = Pausado
ui-resume = Continuar
ui-restart = Recomeçar
ui-main-menu = Menu principal
ui-1st-place = 1º lugar!
ui-position = Posição
ui-race-time = Tempo
ui-coins-collected = Moedas pegas
ui-placement-bonus = Bônus de posição
ui-menu = Menu
ui-retry = De novo
ui-next-track = Próxima pista
ui-track-select = Pistas
ui-rematch = Revanche
ui-copy-challenge-code = Copiar código do desafio
ui-race-your-best-lap = Contra sua melhor volta
ui-retry-the-challenge = Tentar o desafio de novo
ui-standings = Classificação
ui-pos = Pos.
ui-driver = Piloto
ui-last-race = Última
ui-points = Pontos
ui-move = Sobe/desce
ui-quit-championship = Sair do campeonato
ui-next-race = Próxima corrida
ui-podium = Pódio
ui-progress-could-not-be = Não deu para salvar o progresso
ui-turn-your-device-sideways = Vire o aparelho de lado para ver tudo!
ui-championship-under-way =
    .aria-label = Campeonato em andamento
ui-difficulty-2 =
    .aria-label = Dificuldade
ui-effects-volume =
    .aria-label = Volume dos efeitos
ui-music-volume =
    .aria-label = Volume da música
ui-progress-file =
    .aria-label = Arquivo de progresso
ui-paste-a-challenge-code =
    .placeholder = Cole um código de desafio (KD1-…)
ui-type-any-word =
    .placeholder = Digite uma palavra
ui-the-track-from-above =
    .aria-label = A pista vista de cima
ui-challenge-code =
    .aria-label = Código do desafio

## O que aparece sobre a corrida

place = { $rank }º
hud-pos = POS
hud-kmh = km/h
hud-lap = VOLTA { $lap }/{ $laps }
hud-lap-call = VOLTA { $lap }
hud-final-lap = ÚLTIMA VOLTA!
hud-nitro-pickup = NITRO!
hud-new-best-lap = MELHOR VOLTA!
hud-finish = CHEGADA!
hud-go = JÁ!
hud-off-road = Volte para a pista!
hud-boost = TURBO!
hud-best-lap = MELHOR VOLTA
hud-time-trial = CONTRA O RELÓGIO
hud-challenge = DESAFIO { $time }
hud-diff-easy = FÁCIL
hud-diff-medium = MÉDIO
hud-diff-hard = DIFÍCIL
hud-nitro-key = NITRO · { $key }
hud-nitro-tap = NITRO · TOQUE
hud-nitro = NITRO

## Palavras de todas as telas

diff-easy = Fácil
diff-medium = Médio
diff-hard = Difícil
plus = +{ $n }
points = { $n ->
        [one] { $n } ponto
       *[other] { $n } pontos
    }
screen-splash = Kelvo Dashmere
screen-menu = Menu principal
screen-replay = Replay
screen-photo = Modo foto
start-hint-touch = Toque nos botões da tela para dirigir · NITRO para o turbo
start-hint-keys = { $keys } para dirigir · { $nitro } para o nitro
said-lap = { $who }Volta { $lap } de { $laps }, { place } lugar

## As pistas e seus cartões

levels-best = Melhor tempo: { $time }
levels-locked = Termine entre os 3 primeiros em { $before } para liberar { $track }
card-said = , pista { $n },{" "}
card-said-locked = , pista { $n }, bloqueada,{" "}
card-said-stars = , pista { $n }, { $stars } de 3 estrelas,{" "}

## Resultados

results-place = { place } lugar!
results-race-over = Fim da corrida
results-position = { place } de { $of }
results-new-best = Novo recorde em { $track }!
results-unlocked = Nova pista liberada: { $track }!
results-no-stars = Termine entre os 3 primeiros para ganhar estrelas!
results-champion = Campeão de Kelvo Dashmere!
results-said = { $title }. { place } de { $of }, tempo { $time }. { $line }

## Garagem

garage-selected = Escolhido
garage-buy = Comprar { $price }
garage-need = { $n ->
        [one] Falta { $n } moeda
       *[other] Faltam { $n } moedas
    }
garage-prev = Carro anterior
garage-next = Próximo carro
garage-top-speed = Velocidade

## Campeonato

champ-continue = Continuar o campeonato: corrida { $race } de { $races }
champ-sure = Certeza?
champ-loss-warning = Sua classificação vai se perder
champ-sub-continue = Continuar: corrida { $race } de { $races }
champ-sub-locked = Bloqueado
champ-sub-best = Melhor: { $trophy }
champ-said-season = A temporada em andamento é no { $diff }.
champ-said-best = Melhor no { $diff }: troféu de { $trophy }.
champ-abandoned = Campeonato abandonado
champ-menu-diff = Dificuldade: { $diff }
champ-no-trophy = Nenhum ainda
champ-locked = Libere as seis pistas no { $diff }
champ-banner = Campeonato · Corrida { $race } de { $races }
trophy-gold = Ouro
trophy-silver = Prata
trophy-bronze = Bronze
trophy-said-gold = ouro
trophy-said-silver = prata
trophy-said-bronze = bronze
driver-you = Você
standings-up = subiu { $n }
standings-down = caiu { $n }
standings-same = sem mudança
standings-none-yet = nada ainda
standings-sub-final = { $diff } · as { $races } corridas terminadas
standings-sub-first = { $diff } · { $races } corridas, uma em cada pista · primeira: { $track }
standings-sub-next = { $diff } · depois da corrida { $race } de { $races } · próxima: { $track }
standings-bump = { $name } liderou depois da corrida { $race } e agora dirige um pouco mais forte.
standings-no-season = Nenhum campeonato em andamento
standings-final = Classificação final
standings-to-podium = Para o pódio
standings-start-1 = Começar a corrida 1
standings-said-you = Você está em { place } com { $points ->
        [one] { $points } ponto
       *[other] { $points } pontos
    }.
podium-place-said = { place }:{" "}
podium-sub = Campeonato { $diff }
podium-champion = Campeão!
podium-won-gold = Troféu de ouro! +{ $coins } moedas
podium-won-silver = Troféu de prata! +{ $coins } moedas
podium-won-bronze = Troféu de bronze! +{ $coins } moedas
podium-best = Seu melhor no { $diff }
podium-best-stays = Seu melhor no { $diff } continua { $trophy }
podium-no-trophy = Você terminou em { place }: sem troféu desta vez
podium-top-three = Os três primeiros ganham um troféu e moedas de bônus

## Contra o relógio

trial-best-lap = Melhor volta: { $time } · { $car }
trial-best-lap-none = Melhor volta: nenhuma ainda
trial-copy-said = Copiar o código de desafio da sua melhor volta em { $track }
trial-copied-track = Código da sua volta em { $track } copiado! Mande para um amigo.
trial-not-unlocked = Ainda não liberada para corridas · este contra o relógio não guarda a volta
tresults-best-mark = ★ melhor
tresults-lap = Volta { $lap }
tresults-total = Total
tresults-locked = Ainda não liberada para corridas: uma volta aqui não é guardada.
tresults-too-long = Essa volta foi longa demais para virar fantasma.
tresults-new-best = Nova melhor volta! { $time } ganha de { $before }
tresults-first-best = Primeira melhor volta: { $time }
tresults-best-stays = A melhor volta continua { $time } ({ $gap })
tresults-challenge-beaten = {" "}· Desafio vencido por { $gap }!
tresults-challenge-stands = {" "}· O desafio continua de pé: { $gap }
tresults-record = Novo recorde!
tresults-no-lap = Ainda não há volta guardada nesta pista.
tresults-copied = Código do desafio copiado! Mande para um amigo.
copy-not-allowed = Não dá para copiar aqui: aperte Ctrl+C para copiar o código marcado.
code-empty = Primeiro cole um código de desafio.
code-not-code = Esse texto não tem código de desafio: um código começa com { $a } ou { $b }.
code-two = Esse texto tem dois códigos de desafio diferentes: cole só o que você quer correr.
code-version = Esse código de desafio é de outra versão do jogo (esta corre códigos que começam com { $a } ou { $b }), então não dá para correr aqui.
code-damaged = Esse código de desafio está estragado. Copie de novo, inteiro, e cole aqui.
code-too-long = Esse texto é comprido demais para ser um código de desafio.
code-generator = Esse código de desafio é de uma pista feita por uma versão mais nova do jogo: atualize o jogo para correr nela.

## Opções, o arquivo de progresso e a pausa

options-language = Idioma
options-reset-done = Feito!
export-failed = Não deu para salvar o arquivo de progresso.
export-saved-to = Progresso salvo em { $where }
export-saved-as = Progresso salvo como { $name } nos seus downloads
import-not-ours = Esse arquivo não é um progresso de Kelvo Dashmere.
import-too-big = Esse arquivo é grande demais para ser um progresso.
import-too-much = Esse arquivo tem mais do que cabe num progresso, então não dá para carregar.
import-not-text = Esse arquivo tem texto quebrado (meio caractere), então não dá para carregar.
import-empty = Esse arquivo está vazio.
import-holds = { $stars ->
        [one] { $stars } estrela
       *[other] { $stars } estrelas
    }, { $coins ->
        [one] { $coins } moeda
       *[other] { $coins } moedas
    }, { $cars ->
        [one] { $cars } carro
       *[other] { $cars } carros
    }
import-holds-laps = { import-holds }, melhores voltas em { $laps ->
        [one] { $laps } pista
       *[other] { $laps } pistas
    }
import-question = Trocar suas moedas, estrelas, carros, melhores tempos e melhores voltas pelos deste arquivo? Suas configurações continuam iguais.
import-ask = Este arquivo tem { $what }. { $question }
import-done = Progresso carregado.
import-cancelled = Nada mudou.
pause-pad-lost = Controle desconectado: conecte de novo ou continue com outro.

## As palavras do interruptor

toggle-on = SIM
toggle-off = NÃO

## As ações, e os nomes das teclas e dos botões

action-up = Acelerar
action-down = Frear
action-left = Virar à esquerda
action-right = Virar à direita
action-nitro = Nitro
action-pause = Pausa
key-space = ESPAÇO
key-enter = ENTER
key-backspace = APAGAR
key-caps = CAPS
key-none = nenhuma
key-arrow-up = Seta para cima
key-arrow-down = Seta para baixo
key-arrow-left = Seta para a esquerda
key-arrow-right = Seta para a direita
button-back = Back
button-start = Start
button-left-stick = apertar o analógico esquerdo
button-right-stick = apertar o analógico direito
button-dpad-up = direcional para cima
button-dpad-down = direcional para baixo
button-dpad-left = direcional para a esquerda
button-dpad-right = direcional para a direita
button-home = Home
button-other = botão { $n }
touch-nitro = NITRO

## Controles

controls-whose = De quem são as teclas
controls-player-1 = Jogador 1
controls-player-2 = Jogador 2
controls-keyboard = Teclado
controls-gamepad = Controle
controls-player-2-keys = Teclas do jogador 2
controls-every-gamepad = Todos os controles
controls-pause-and-esc = { $action } (e ESC)
controls-press-key = Aperte uma tecla…
controls-press-button = Aperte um botão…
controls-slot-key = { $action }, tecla { $slot }: { $what }
controls-slot-key-2 = { $action }, tecla { $slot } do jogador 2: { $what }
controls-slot-button = { $action }, botão do controle { $slot }: { $what }
controls-waiting = esperando
controls-page-2 = As teclas do jogador 2, para dois no mesmo teclado. Numa corrida de dois, elas são só do jogador 2.
controls-ask-key = { $action }: aperte a tecla nova. Esc cancela.
controls-ask-button = { $action }: aperte o botão novo no controle. Esc cancela.
controls-nothing-pressed = Nada foi apertado; nada mudou.
controls-defaults = As teclas e os botões voltaram ao padrão.
controls-cancelled = Cancelado; nada mudou.
controls-own-job = { $key } já tem uma função própria; escolha outra tecla.
controls-that-key = ESSA TECLA
controls-needs-own-key = { $action } precisa de uma tecla só sua; nada mudou.
controls-needs-own-button = { $action } precisa de um botão só seu; nada mudou.
controls-p1-needs = O jogador 1 precisa de uma tecla para { $action } numa corrida de dois; nada mudou.
controls-bound = { $action }: { $key }.
controls-swapped = { $key } era de { $other }, que agora usa { $takes }.
controls-p1-left = Numa corrida de dois, as teclas do jogador 2 deixam o jogador 1 sem nenhuma para { $action }.

## Sua pista e a pista do dia

custom-title = Sua pista
custom-theme = Paisagem
custom-length = Tamanho
custom-bends = Curvas
custom-hills = Morros
custom-theme-word = Pela palavra
custom-theme-meadow = Campo
custom-theme-beach = Praia
custom-theme-canyon = Cânion
custom-theme-snow = Neve
custom-theme-autumn = Outono
custom-theme-city = Cidade
custom-length-short = Curta
custom-length-medium = Média
custom-length-long = Longa
custom-twist-gentle = Suaves
custom-twist-twisty = Muitas
custom-twist-wild = Malucas
custom-hills-flat = Plana
custom-hills-rolling = Ondulada
custom-hills-mountains = Montanhas
custom-recent = Recentes
custom-none = Digite uma palavra para fazer uma pista
custom-any-word = Qualquer palavra de até { $max } letras: a mesma palavra faz a mesma estrada para todo mundo.
custom-best = Melhor tempo { $time } · Melhor volta { $lap }
custom-lap-about = Uma volta leva uns { $s } s · rivais como em { $like }
day-title = Pista do dia
day-today = { $date }: hoje, a mesma estrada para todo mundo.
day-recipe = Tamanho: { $length } · Curvas: { $twist } · { $hills }
day-every-day = Uma estrada nova todo dia à meia-noite (UTC). Seus últimos sete dias guardam os melhores tempos e voltas.
day-last-days = Seus últimos dias
day-not-raced = Você ainda não correu hoje
day-card-said = Pista do dia: { $track }, { $best }

## Dois jogadores

couple-gamepad = Controle { $n }
couple-keyboard = Teclado: { $steer }, nitro { $nitro }
couple-or = { $a } ou { $b }
couple-not-joined = Ainda não entrou
couple-joined = O jogador { $n } entrou: { $device }.
couple-buy-more = Compre mais carros na garagem para escolher outro.
couple-join-first = Jogador { $n }: entre primeiro.
cresults-tie = Empate!
cresults-wins = { $who } venceu!
cresults-tie-said = Empate
cresults-wins-said = { $who } venceu
cresults-player-said = { $who } { place }, tempo { $time }
cresults-said = { $title }. { $players }. Uma corrida de vários jogadores não dá moedas nem estrelas.

## O ranking online, os replays e fotos, e a tela dos jogadores

ui-2-4-players = 2-4 jogadores
ui-2-4-players-needs = Para 2-4 jogadores é preciso um teclado ou dois controles
ui-board = Ranking
ui-board-of-the-day = Ranking
    .aria-label = Ranking da pista do dia
ui-players = Jogadores
ui-leave-player-1 = Sair
    .aria-label = Sair, jogador 1
ui-leave-player-2 = Sair
    .aria-label = Sair, jogador 2
ui-leave-player-3 = Sair
    .aria-label = Sair, jogador 3
ui-leave-player-4 = Sair
    .aria-label = Sair, jogador 4
ui-player-3-s-car =
    .aria-label = Carro do jogador 3: o anterior
ui-player-3-s-car-2 =
    .aria-label = Carro do jogador 3: o próximo
ui-player-4-s-car =
    .aria-label = Carro do jogador 4: o anterior
ui-player-4-s-car-2 =
    .aria-label = Carro do jogador 4: o próximo
ui-two-to-four-players = De dois a quatro jogadores, cada um com o que vai usar para dirigir.<br>Uma corrida de vários jogadores não dá moedas nem estrelas.
ui-top-10 = Top 10
ui-more = Mais
ui-race-that-lap = Correr: aquela volta como fantasma, como o código de um amigo.<br>Mande a sua pelos resultados de um contra o relógio.
ui-photo = Foto
ui-watch-replay = Ver replay
ui-a-race-of-several = Uma corrida de vários jogadores não dá moedas nem estrelas.
ui-send-to-the-board = Mandar para o ranking
ui-your-name = Seu nome
ui-3-to-16-letters =
    .placeholder = De 3 a 16 letras
ui-send = Mandar
ui-replay-controls =
    .aria-label = Controles do replay
ui-replay-timeline =
    .aria-label = Linha do tempo do replay
ui-one-step-back =
    .aria-label = Um passo para trás
ui-one-step-forward =
    .aria-label = Um passo para a frente
ui-speed =
    .aria-label = Velocidade
ui-quarter-speed = Um quarto da velocidade
ui-half-speed = Metade da velocidade
ui-normal-speed = Velocidade normal
ui-double-speed = Velocidade dobrada
ui-four-times-speed = Quatro vezes mais rápido
ui-hide = Esconder
ui-exit = Sair
ui-photo-mode =
    .aria-label = Modo foto
ui-arrows-move-the-camera = Setas: mover a câmera · W / S: para a frente e para trás · Enter: tirar a foto · Esc: pronto
ui-take-picture = Tirar foto
ui-arrows-w-s-move = Setas / W S: mover a câmera · Enter: tirar a foto · Esc: pronto
ui-camera-left =
    .aria-label = Câmera para a esquerda
ui-camera-right =
    .aria-label = Câmera para a direita
ui-camera-up =
    .aria-label = Câmera para cima
ui-camera-down =
    .aria-label = Câmera para baixo
ui-closer = Mais perto
ui-farther = Mais longe
ui-replays = Replays
ui-kept-replays =
    .aria-label = Replays guardados
ui-import-a-replay = Carregar replay
ui-online-board = Ranking online
ui-online-board-s-address =
    .aria-label = Endereço do ranking online

board-no-address = Nenhum ranking escolhido: coloque o endereço em Opções → Ranking online.
board-bad-address = O endereço de um ranking é http:// ou https:// e um servidor, como http://127.0.0.1:8787/.
board-bad-name = Um nome tem de 3 a 16 letras, números, espaços, - ou _.
board-full = Já tem { $n } corridas esperando o ranking: esta não foi guardada.
board-too-long = Esta corrida é longa demais para esperar o ranking.
board-race-said = Correr contra o fantasma de { $name }, posição { $place }
board-downloading = Baixando essa volta…
board-not-here = Essa volta não roda nesta versão do jogo.
board-from-rank = A partir da posição { $place }
board-empty = Ainda não tem voltas neste ranking: seja o primeiro!
board-day = Pista do dia · { $day } · { $track }
board-reading = Lendo o ranking…
board-failed-waits = { $why } Sua corrida está esperando: ela vai quando o ranking responder.
board-waits = Sua corrida está esperando: ela vai quando o ranking responder.
board-you-none = Mande uma volta pelos resultados de um contra o relógio para ver sua posição aqui.
board-you-held = Um moderador vai conferir sua volta antes de ela entrar no ranking.
board-you-rank = Você: posição { $place }
client-offline = Não dá para falar com o ranking agora.
client-server = O ranking está com problemas; tente mais tarde.
client-answer = O ranking respondeu algo que este jogo não consegue ler.
client-limit = Pedidos demais: tente de novo em { $s } s.
client-refused = O ranking recusou isso ({ $status }).
sync-held = Enviada: um moderador vai conferir esta corrida antes de ela entrar no ranking.
sync-ranked = Enviada: sua volta está na posição { $place } do ranking.
send-sent = Enviada ao ranking
send-waiting = Esperando para mandar
send-what = Isto manda sua corrida (cada tecla desde a largada, a pista e o carro) e seu nome para o ranking em { $base }, que repete a corrida e mostra o nome e a volta para todo mundo.
send-sending = Mandando…
send-waits = { $why } Sua corrida espera e vai quando o ranking responder.
options-board-own = O ranking deste site
options-board-none = Nenhum: digite o endereço
options-board-saved = Salvo.
options-board-saved-desktop = Salvo: a janela do jogo vai chegar nele na próxima vez que abrir.
trial-board-said = O ranking online de { $track }

replay-version = Este replay é de outra versão do jogo: não dá para ver aqui.
replay-maker = Este replay é de uma pista feita por outra versão do criador de pistas: não dá para ver aqui.
replay-damaged = Este replay está estragado: não é uma corrida gravada pelo jogo.
replay-misplayed = Este replay não repete a corrida que gravou, então não é mostrado.
replays-kind-race = Corrida
replays-kind-champ = Campeonato
replays-kind-trial = Contra o relógio
replays-kind-shared = { $n } jogadores
replays-kind-made = Sua pista
replays-row = { $track } · { $kind } · { $date } · { place }
replays-none = Ainda não tem replays: termine uma corrida e ela fica guardada aqui.
replays-other-version = Um replay de outra versão do jogo
replays-watch = Ver
replays-keep = Guardar
replays-unkeep = Desmarcar
replays-export = Exportar
replays-watch-said = Ver { $what }
replays-keep-said = Guardar { $what }
replays-unkeep-said = Desmarcar { $what }
replays-export-said = Exportar { $what }
replays-kept-max = No máximo { $n } replays ficam guardados: desmarque um primeiro.
replays-export-failed = Não deu para salvar o arquivo do replay.
replays-imported = Replay carregado: ele é o primeiro da lista.
replays-saved-to = Replay salvo em { $where }
replays-saved-as = Replay salvo como { $name } nos seus downloads
replay-play = Tocar
replay-camera-behind = Atrás
replay-camera-high = Atrás, no alto
replay-camera-far = Atrás, longe
replay-camera-roadside = Beira da pista
replay-camera-said = Câmera: { $camera }
replay-following-said = Seguindo: { $who }
replay-what = { $track } · { $speed }×
replay-too-long = Esta corrida foi longa demais para guardar um replay.
picture-saved-to = Foto salva como { $where }
picture-failed-why = Não deu para salvar a foto: { $why }
picture-saved-as = Foto salva como { $name } nos seus downloads
picture-failed = Não deu para salvar a foto.

couple-pad-1 = A em um controle
couple-pad-2 = A em um segundo controle
couple-pad-3 = A em um terceiro controle
couple-pad-4 = A em um quarto controle
couple-press-keys = Aperte { $keys } ou { $pad }
couple-press-pad = Aperte { $pad }
couple-joined-in = Jogador { $n } entrou: { $device }. Vocês são { $in }.
couple-all-in-more = Vocês são { $in }: escolham os carros, uma pista e Começar, ou esperem mais gente.
couple-all-in = Vocês são { $in }: escolham os carros, uma pista e Começar.
couple-left = O jogador { $n } saiu. { $in ->
        [one] Fica um jogador
       *[other] Ficam { $in } jogadores
    }.
couple-left-moved = O jogador { $n } saiu. Os de depois sobem um lugar. { $in ->
        [one] Fica um jogador
       *[other] Ficam { $in } jogadores
    }.
couple-two-need = Primeiro dois jogadores precisam entrar.
couple-made-track = { $title }: { $track }
custom-made-track = Sua pista
custom-word-cut = Uma palavra conta { $max } letras: o resto ficou de fora.
custom-from-above-climbs = { $track } vista de cima, e as subidas: { $climbs }
custom-hills-said-flat = Morros: Plana
custom-hills-said-rolling = Morros: Ondulada
custom-hills-said-mountains = Montanhas
custom-hills-said-flat-aloud = plana
custom-hills-said-rolling-aloud = ondulada
custom-hills-said-mountains-aloud = montanhas
