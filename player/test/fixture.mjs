// Makes a small tour project from generated panoramas and has the program publish it.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export const SCENE_WIDTH = 1024;
export const SCENE_HEIGHT = 512;
// Projects can be made at a multiple of that size (pictures for the documentation).
let scale = 1;
export const MAP_SIZE = { width: 1200, height: 800 };

// Two paths. Hall: 4 scenes (variants 1..4), loops off, with a sound. Garden: 8 scenes
// (variants 5..12), so a web tour cuts it into chunks of 6 and 2.
export const PATHS = [
    {
        index: 0, name: 'Hall', colour: 'rgb(0, 81, 229)', width: 3, pan: 30, tilt: 0, fov: 80,
        variants: [1, 2, 3, 4], start: { x: 200, y: 600 }, end: { x: 560, y: 600 }, sound: 'hall.wav',
    },
    {
        index: 1, name: 'Garden', colour: 'rgb(46, 160, 67)', width: 3, pan: -20, tilt: 12, fov: 75,
        variants: [5, 6, 7, 8, 9, 10, 11, 12], start: { x: 700, y: 200 }, end: { x: 700, y: 680 }, sound: '',
    },
];

// Hotspots of the Hall's first scene, in scene pixels.
export const HOTSPOTS = {
    link: { x: 683, y: 236, width: 40, height: 40, dest: { path: 1, scene: 2, pan: -60, tilt: 10, fov: 70 }, source: { pan: 60, tilt: 0, fov: 60 }, time: 1 },
    popup: { x: 540, y: 300, width: 40, height: 40 },
    address: { x: 612, y: 170, width: 40, height: 40, url: 'tour-link.invalid/welcome.html' },
};

function font(face, size, colour, bold = 0, italic = 0) {
    return `<Font><Font-Family>${face}</Font-Family><Size>${size}</Size><Color>${colour}</Color><Bold>${bold}</Bold><Italic>${italic}</Italic></Font>`;
}

function hotspotXml(index, h, { style, images, text, align, hint, link }) {
    const imageXml = style === 1
        ? `<NormalImage>\\Scene\\Hotspot\\${images[0]}</NormalImage><MouseOverImage>\\Scene\\Hotspot\\${images[1]}</MouseOverImage><MouseDownImage>Scene\\Hotspot\\${images[2]}</MouseDownImage>`
        : '';
    return `<Hotspot Index="${index}" Name="Hotspot${index + 1}" X="${h.x * scale}" Y="${h.y * scale}" Width="${h.width * scale}" Height="${h.height * scale}">
<AppearanceStyle>${style}</AppearanceStyle>${imageXml}
<Text><TextValue>${text}</TextValue>${font('Arial', 12, 'rgb(255, 255, 255)', 1, 0)}<Align>${align}</Align><IsWrap>0</IsWrap></Text>
<Hint><HintValue>${hint}</HintValue>${font('Arial', 10, 'rgb(20, 20, 20)')}<BorderColor>rgb(40, 40, 40)</BorderColor><BgColor>rgb(255, 250, 205)</BgColor></Hint>
<LinkToDetail>${link}</LinkToDetail>
</Hotspot>`;
}

function hallHotspots() {
    const { link, popup, address } = HOTSPOTS;
    return [
        hotspotXml(0, link, {
            style: 1, images: ['icon.png', 'icon.png', 'icon.png'], text: 'Garden', align: 1, hint: 'Walk to the garden',
            link: `<LinkToType>1</LinkToType><LinkToSceneAction><DestPathIndex>${link.dest.path}</DestPathIndex><DestSceneID>${link.dest.scene}</DestSceneID><DestTransitionTime>${link.time}</DestTransitionTime><SrcPan1>0</SrcPan1><SrcTilt1>0</SrcTilt1><SrcFov1>90</SrcFov1><SrcPan2>${link.source.pan}</SrcPan2><SrcTilt2>${link.source.tilt}</SrcTilt2><SrcFov2>${link.source.fov}</SrcFov2><DestPan>${link.dest.pan}</DestPan><DestTilt>${link.dest.tilt}</DestTilt><DestFov>${link.dest.fov}</DestFov></LinkToSceneAction>`,
        }),
        hotspotXml(1, popup, {
            style: 0, images: [], text: 'Floor plan', align: 3, hint: 'Show the colour chart',
            link: '<LinkToType>2</LinkToType><LinkToPopImageAction><ImageName>DImage\\popup.png</ImageName><SizeType>0</SizeType><WindowWidth>1</WindowWidth><WindowHeight>1</WindowHeight></LinkToPopImageAction>',
        }),
        hotspotXml(2, address, {
            style: 0, images: [], text: 'Website', align: 0, hint: '',
            link: `<LinkToType>3</LinkToType><LinkToURLAction><URL>${address.url}</URL><Target>0</Target><FrameName/></LinkToURLAction>`,
        }),
    ].join('\n');
}

function pathXml(p) {
    const count = p.variants.length;
    const points = p.variants.map((variant, i) => {
        const t = i / (count - 1);
        const x = Math.trunc(p.start.x + (p.end.x - p.start.x) * t);
        const y = Math.trunc(p.start.y + (p.end.y - p.start.y) * t);
        const anchor = i === 0 || i === count - 1 ? 1 : 0;
        const file = `${p.name.toLowerCase()}${i + 1}.jpg`;
        const hotspots = p.index === 0 && i === 0 ? hallHotspots() : '';
        return `<Point Index="${i}" ParentIndex="${p.index}" PointID="${i}" Name="${p.name.toLowerCase()}${i + 1}" SyncName="${file}" X="${x}" Y="${y}" Width="${SCENE_WIDTH * scale}" Height="${SCENE_HEIGHT * scale}" IsAnchor="${anchor}" FilePath="Scene\\${p.name}\\${file}">
${hotspots}
</Point>`;
    });
    return `<Path Index="${p.index}" ParentIndex="0" Name="${p.name}" Width="${p.width}">
<IsLocked>0</IsLocked><PathPicWidth>${SCENE_WIDTH * scale}</PathPicWidth><PathPicHeight>${SCENE_HEIGHT * scale}</PathPicHeight>
<PathColor>${p.colour}</PathColor><PointColor>red</PointColor>
<SoundFile>${p.sound ? `Sound\\${p.sound}` : ''}</SoundFile><IsLoop>0</IsLoop>
<TiltMin>${SCENE_HEIGHT * scale}</TiltMin><TiltMax>0</TiltMax><PanInit>${p.pan}</PanInit><PanMin>-180</PanMin><PanMax>180</PanMax>
<TiltInit>${p.tilt}</TiltInit><TiltMin>-90</TiltMin><TiltMax>90</TiltMax><FovInit>${p.fov}</FovInit><FovMin>30</FovMin><FovMax>120</FovMax>
${points.join('\n')}
</Path>`;
}

// `pageSize` 'fill' or 'skin' and `embed` are written only when given (older projects lack them).
function projectXml(skin, { web, autoPlay, showMap, speed, pageSize, embed }, paths) {
    const pageXml = (pageSize ? `<PlayerSize>${pageSize === 'fill' ? 1 : 0}</PlayerSize>` : '') + (embed !== undefined ? `<EmbedSnippet>${embed ? 1 : 0}</EmbedSnippet>` : '');
    return `<?xml version="1.0" encoding="Utf-8"?>
<!--Created By Vistacraft 2.0-->
<Vistacraft Version="2.00.111102" Type="pro" Language="English" other="other information">
<Skin><SelectedSkinName>${skin}</SelectedSkinName></Skin>
<Map Index="0" ParentIndex="0" Name="floorplan" SyncName="floorplan.png" Width="${MAP_SIZE.width}" Height="${MAP_SIZE.height}" PanoType="1" ProjectSceneWidth="${SCENE_WIDTH * scale}" ProjectSceneHeight="${SCENE_HEIGHT * scale}" IsHasMap="1" FilePath="Map\\floorplan.png">
${paths.map(pathXml).join('\n')}
</Map>
<PublishSettings><CreateAutoRunInf>0</CreateAutoRunInf><OpenAfterPublish>0</OpenAfterPublish><InitAutoPlay>${autoPlay ? 1 : 0}</InitAutoPlay><InitShowMap>${showMap ? 1 : 0}</InitShowMap><PublishToWeb>${web ? 1 : 0}</PublishToWeb><EnableFullScreen>1</EnableFullScreen><PlaySpeed>${speed}</PlaySpeed><LwFile/><PublishName/><PublishDir/><PublishPathOrder>${paths.map((p) => `${p.index}|`).join('')}</PublishPathOrder>${pageXml}</PublishSettings>
</Vistacraft>
`;
}

// A short quiet tone, so the walk has a background sound to play.
function writeTone(file) {
    const rate = 8000;
    const samples = rate;
    const data = Buffer.alloc(44 + samples * 2);
    data.write('RIFF', 0);
    data.writeUInt32LE(36 + samples * 2, 4);
    data.write('WAVEfmt ', 8);
    data.writeUInt32LE(16, 16);
    data.writeUInt16LE(1, 20);
    data.writeUInt16LE(1, 22);
    data.writeUInt32LE(rate, 24);
    data.writeUInt32LE(rate * 2, 28);
    data.writeUInt16LE(2, 32);
    data.writeUInt16LE(16, 34);
    data.write('data', 36);
    data.writeUInt32LE(samples * 2, 40);
    for (let i = 0; i < samples; i++) data.writeInt16LE(Math.round(800 * Math.sin((2 * Math.PI * 440 * i) / rate)), 44 + 2 * i);
    fs.writeFileSync(file, data);
}

function run(program, args, timeout = 240000) {
    try {
        return execFileSync(program, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], timeout });
    } catch (error) {
        throw new Error(`${path.basename(program)} ${args.join(' ')} failed:\n${error.stdout || ''}${error.stderr || error.message}`);
    }
}

// Writes the project `<folder>/<name>.vct` with its project folder: the paths of PATHS
// (`paths`: some of them). A scene picture is `<folder>/samples/pano_<variant>_<sizeFactor>.jpg`,
// made with the sampler when missing.
export function writeProject(programDir, folder, name, skin, settings, sizeFactor = 1, paths = PATHS) {
    scale = sizeFactor;
    const project = path.join(folder, name);
    const sampler = path.join(programDir, 'vct_sampledata');
    const samples = path.join(folder, 'samples');
    if (!fs.existsSync(path.join(samples, 'icon.png'))) run(sampler, [samples]);
    for (const p of paths) {
        const scenes = path.join(project, 'Scene', p.name);
        fs.mkdirSync(scenes, { recursive: true });
        p.variants.forEach((variant, i) => {
            const file = path.join(scenes, `${p.name.toLowerCase()}${i + 1}.jpg`);
            const cached = path.join(samples, `pano_${variant}_${scale}.jpg`);
            if (!fs.existsSync(cached)) {
                run(sampler, ['--panorama', String(SCENE_WIDTH * scale), String(SCENE_HEIGHT * scale), cached, '--variant', String(variant)]);
            }
            fs.copyFileSync(cached, file);
        });
    }
    fs.mkdirSync(path.join(project, 'Scene', 'Hotspot'), { recursive: true });
    fs.copyFileSync(path.join(samples, 'icon.png'), path.join(project, 'Scene', 'Hotspot', 'icon.png'));
    fs.mkdirSync(path.join(project, 'Map'), { recursive: true });
    fs.copyFileSync(path.join(samples, 'floorplan.png'), path.join(project, 'Map', 'floorplan.png'));
    fs.mkdirSync(path.join(project, 'DImage'), { recursive: true });
    fs.copyFileSync(path.join(samples, 'popup.png'), path.join(project, 'DImage', 'popup.png'));
    fs.mkdirSync(path.join(project, 'Sound'), { recursive: true });
    writeTone(path.join(project, 'Sound', 'hall.wav'));
    const file = `${project}.vct`;
    fs.writeFileSync(file, projectXml(skin, settings, paths));
    return file;
}

// Publishes with the program's command line (for at most `timeout` ms); returns the output folder.
export function publish(programDir, projectFile, outputParent, name, web, timeout = 240000) {
    fs.mkdirSync(outputParent, { recursive: true });
    const args = ['--publish', projectFile, '--output', outputParent, '--name', name];
    if (web) args.push('--web');
    run(path.join(programDir, 'vistacraft'), args, timeout);
    const folder = path.join(outputParent, name);
    if (!fs.existsSync(path.join(folder, `${name}.html`))) throw new Error(`publishing wrote no page into ${folder}`);
    return folder;
}
